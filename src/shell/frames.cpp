/*
 * Builds the whole working window by installing every frame's handlers in one fixed order, then
 * returns the verification window for whatever is installed later. The order matters where one
 * frame needs another. The meters frame is made before the port frame, whose two jobs run the
 * meters frame's read-all work for the ammeter or the voltmeter. The editor frames come before the
 * configuration frames, which take the editor's read-and-write part.
 */
#include "shell/frames.h"

#include <QSettings>

#include "calibration/ui/calibration_frames.h"
#include "calibration/ui/resistance_labels.h"
#include "config/ui/config_frames.h"
#include "editor/ui/editor_frames.h"
#include "editor/ui/unit_labels.h"
#include "link/ui/port_frame.h"
#include "registers/ui/raw_register_page.h"
#include "service/access_code.h"
#include "service/console_frame.h"
#include "service/meters_frame.h"
#include "settings/settings_opener.h"
#include "shell/bench_indicators.h"
#include "shell/language_box.h"
#include "shell/main_window.h"
#include "verification/ui/verification_window.h"

namespace vantor::shell {

InstalledFrames installFrames(ui::WindowContext& context) {
    new BenchIndicators(context, &context.window());
    ui::MetersFrame* meters = ui::installMetersFrame(context);
    ui::installPortFrame(
        context,
        {[meters](session::Job& job) { meters->readAllWork(job, ui::MetersFrame::Ammeter); },
         [meters](session::Job& job) { meters->readAllWork(job, ui::MetersFrame::Voltmeter); }});
    ui::installAccessCode(context);
    // The language box keeps the choice in the program's settings file.
    new LanguageBox(*context.controls().service.language,
                    settings::openSettings(settings::defaultSettingsPath()), &context.window());
    ui::installConsoleFrame(context);
    ui::installRawRegisterPage(context);
    const ui::EditorFrames editor = ui::installEditorFrames(context);
    ui::installCalibrationFrames(context);
    ui::installUnitLabels(context);
    ui::installResistanceLabels(context);
    const ui::ConfigFrames config = ui::installConfigFrames(context, *editor.readWrite);
    auto* verification = ui::installVerificationWindow(context);
    // Only an FrmTest window takes the guard; the configuration window's question then decides
    // whether the program may end.
    if (auto* window = qobject_cast<FrmTest*>(&context.window()))
        window->setCloseGuard([question = config.closeQuestion] { return question->confirm(); });
    return {verification};
}

}  // namespace vantor::shell
