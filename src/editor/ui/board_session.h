#pragma once
#include "uikit/window_context.h"

// How the editor's block operations open the board: power it off (which also ends any earlier
// mode), let it settle, activate it, and for writes prove that it answers.
namespace vantor::ui {

inline constexpr int kPowerOffTimeoutMs = 800;
inline constexpr int kSettleMs = 100;
inline const QString kStatusActivate = QStringLiteral("激活板卡。");
inline const QString kMessageNoBoard =
    QStringLiteral("无法读取板卡数据，请检查板卡接线。本次操作将停止执行。");
inline const QString kMessageWriteFailed = QStringLiteral("写入数据出错了");
// The board did not confirm the save command: the parameters are written but not saved.
inline const QString kMessageSaveFailed =
    QStringLiteral("板卡没有确认保存命令，参数可能没有保存到板卡，请重新写入。");

// "POWER_OFF!" (reply not looked at), a 100 ms wait, the activate command.
void powerOffAndActivate(WindowContext& context);

// The above, then the status "激活板卡。", a 100 ms wait and the presence read of address 0x00
// (its values are not used). False when that read gives "Err".
bool openBoardForWrite(WindowContext& context);

}  // namespace vantor::ui
