#pragma once
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/field_codec.h"
#include "editor/parameter_map.h"
#include "registers/register_image.h"
#include "session/job.h"

// Read all and write all as board sequences, apart from where the values come from or go:
// the window runs them with its fields, vantor-cli with a configuration file.
namespace vantor::editor {

inline const QString kStatusReadingAll =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "读取全部数据，请等待。"));
inline const QString kStatusReadAllDone =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "数据读取更新完毕。"));
inline const QString kStatusReadAllStopped =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "全部读取已停止，字段保持原样。"));
inline const QString kStatusWriteAllStopped = QStringLiteral(
    QT_TRANSLATE_NOOP("Messages", "校准全写已停止：板卡已重新上电，保存的参数没有改变。"));

enum class ReadOutcome {
    Read,     // the whole block is in the job's register image
    Failed,   // every attempt failed; the status tells the last attempt's number
    Stopped,  // asked to stop: the board was released, the status tells it
};
// Powers the board off and on, activates it and reads the parameter block 0x00..0x8F four bytes
// at a time into the job's image; a failed read starts a new attempt from 0x00, five in all.
ReadOutcome readParameterBlock(session::Job& job);
// The end of a read all, after its holder took the values: the status that tells it, and the
// release command.
void finishReadAll(session::Job& job);

// A parameter's write as planned before the job that sends it starts.
struct PlannedWrite {
    enum class Kind {
        Value,       // the value, with its typed write
        ImageBytes,  // the image's own bytes go back (a value its holder cannot give)
        Refused,     // the holder has no valid value: nothing is sent from here on
    };
    const Parameter* parameter = nullptr;
    Kind kind = Kind::Refused;
    EncodedValue value;  // for Value
    QString refusal;     // for Refused: the message that names the parameter
};
// The write of a parameter's text, checked as if typed (the image gives a list code beyond the
// end of its list that the holder keeps, see encodeForWrite).
PlannedWrite planWrite(const Parameter& p, std::string_view text,
                       const registers::RegisterImage& image);

enum class WriteResult {
    Written,  // the debugger answered "OK"
    Refused,  // the plan was a refusal: nothing sent
    Failed,   // the debugger answered something else than "OK"
};
// Sends one planned write.
WriteResult performWrite(session::Job& job, const PlannedWrite& plan);

// Plans every write of write all, in its order, from the texts a holder gives per parameter
// (the zero-clear value is written as 0 whatever the holder gives).
using TextOfParameter = std::function<std::string(const Parameter&)>;
std::vector<PlannedWrite> planWriteAll(const TextOfParameter& textOf,
                                       const registers::RegisterImage& image);

// What write all leaves in a register it writes with a value of its own (the zero-clear value
// is written as 0); nullptr for the others.
const char* writeAllOwnText(const Parameter& p);

// What write all followed by the hardware parameters' write leaves in each kept parameter's
// register: write all's own value where it writes one (writeAllOwnText), the holder's text
// (`written`) everywhere else (the reference voltage comes with the hardware parameters).
std::map<const Parameter*, std::string> textsAfterWriteAllAndApply(const TextOfParameter& written);

// An output range whose zero equals its full scale, as the board stores them (single
// precision), has no span, and the board's output current divides by it. The message that
// refuses a write from such a range, naming both fields; nothing when the range has a span or
// either text is no valid value (its own write refuses it then).
std::optional<QString> zeroOutputSpanRefusal(const TextOfParameter& textOf);

enum class WriteAllOutcome {
    Saved,        // every write answered "OK" and the board confirmed the save
    SaveRefused,  // every write answered "OK", the board did not confirm the save
    NotOpened,    // the board did not answer the presence read (or a stop came first)
    Stopped,      // asked to stop before the last write: the board was powered off and on
    Refused,      // a plan was a refusal: its message is shown, nothing sent from it on
    Failed,       // a write was not answered "OK": "写入数据出错了"
};
struct WriteAllHooks {
    std::function<void()> failedAttemptShown;       // on the window, after a failed presence read
    std::function<void()> opened;                   // on the window, once the board answers
    std::function<void(const Parameter&)> refused;  // on the worker, after the refusal's message
};
// Write all on the board: opens it (five attempts), writes `writes` (planWriteAll's, in write
// all's order) with the progress steps, then the save. Messages and statuses as the window
// shows them.
WriteAllOutcome writeParameterSet(session::Job& job, std::span<const PlannedWrite> writes,
                                  const WriteAllHooks& hooks = {});

// Plans the writes of "应用参数", in its order, from the texts a holder gives per parameter.
std::vector<PlannedWrite> planApplyHardware(const TextOfParameter& textOf,
                                            const registers::RegisterImage& image);

enum class ApplyOutcome {
    Saved,        // every write answered "OK" and the board confirmed the save
    Computing,    // every write answered "OK"; in calibration mode the board computes with them
    SaveRefused,  // every write answered "OK", the board did not confirm the save
    NotOpened,    // the board did not answer the presence read (or a stop came first)
    Refused,      // a plan was a refusal: its message is shown, nothing sent from it on
    Failed,       // a write was not answered "OK": "写入数据出错了"
};
struct ApplyHooks {
    std::function<void()> failedAttemptShown;       // on the window, after the presence read failed
    std::function<void(const Parameter&)> refused;  // on the worker, after the refusal's message
};
// "应用参数" on the board: opens it (one attempt), writes `writes` (planApplyHardware's), then in
// calibration mode makes the board compute with them, otherwise saves them. Messages and
// statuses as the window shows them.
ApplyOutcome applyHardwareParameters(session::Job& job, std::span<const PlannedWrite> writes,
                                     bool calibrationMode, const ApplyHooks& hooks = {});

}  // namespace vantor::editor
