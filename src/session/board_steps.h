#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "i18n/translated.h"
#include "link/reply.h"
#include "session/job.h"

// The steps the operations share: opening the board, reading a live value, making the board
// compute and save, each with the texts the engineer reads about it.
namespace vantor::session {

inline const QString kStatusActivate = QStringLiteral(QT_TRANSLATE_NOOP("Messages", "激活板卡。"));
inline const QString kStatusReadFailed =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "读取失败，不能连接变送器！"));
inline const QString kStatusReadOk = QStringLiteral(QT_TRANSLATE_NOOP("Messages", "读取正常。"));
inline const QString kStatusCalcEnable =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "计算使能。"));
inline const QString kStatusSave = QStringLiteral(QT_TRANSLATE_NOOP("Messages", "保存数据。"));
inline const QString kMessageNoBoard = QStringLiteral(
    QT_TRANSLATE_NOOP("Messages", "无法读取板卡数据，请检查板卡接线。本次操作将停止执行。"));
inline const QString kMessageWriteFailed =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "写入数据出错了"));
// The board did not confirm the save command: the parameters are written but not saved.
inline const QString kMessageSaveFailed = QStringLiteral(
    QT_TRANSLATE_NOOP("Messages", "板卡没有确认保存命令，参数可能没有保存到板卡，请重新写入。"));
// What a failed live read shows in its box.
inline const QString kLiveReadFailed = QStringLiteral("ERR");

// The waits of the operations, in milliseconds.
inline constexpr int kSettleAfterPowerOffMs = 100;  // read all, write all, apply, calibration
inline constexpr int kSettleBeforeProbeMs = 100;    // write all and apply, after "激活板卡。"
inline constexpr int kAfterSaveMs = 100;            // part of every save
inline constexpr int kBoardAttempts = 5;

// Powers the board off and on ("POWER_OFF!", reply not looked at), lets it settle and sends
// the activate command (reply not looked at: the next exchange finds a missing board).
void powerOffAndActivate(Job& job, int settleMs);

// How an operation opens the board for writing or calibrating: power off, settle, activate,
// "激活板卡。", and the presence read of address 0x00, whose values are not used.
struct BoardOpening {
    int attempts = kBoardAttempts;
    int settleMs = kSettleAfterPowerOffMs;
    bool settleBeforeProbe = false;            // a further wait before the presence read
    std::optional<int> progressAfterPowerOff;  // a progress value shown after "POWER_OFF!"
    // Run on the window after every failed attempt (besides the status "激活板卡。" and the
    // attempt's number where there are several attempts, and the progress bar at 0).
    std::function<void()> failedAttemptShown;
};
// True once the board answers; after the last failed attempt the message box tells that the
// board cannot be read. Ends early (false, no message) when the job is asked to stop.
bool openBoard(Job& job, const BoardOpening& opening);

// A live float register read from the board: its general text and the status "读取正常。", or
// "ERR" and the status "读取失败，不能连接变送器！".
QString readLiveText(Job& job, std::uint8_t address);

// The compute-enable command and its status text; the reply is not looked at.
void enableCompute(Job& job);
// The save command, its status text and the wait after it; the board's reply.
link::Reply saveBoard(Job& job);

}  // namespace vantor::session
