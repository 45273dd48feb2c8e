/*
 * Drives the calibration-mode controls of the window through the CalibrationBench fixture and
 * checks what they show and send. A converter reading, typed into Text_adc or read at 0x65 on a
 * Timer_adc tick, becomes a millivolt text, a progress bar and a percentage label, using the
 * reference and gain chosen in the hardware lists. If those lists are empty, a tick first refills
 * them from the board. Command_jz_en switches the mode on only when all four hardware lists show
 * an item, activating the board with up to five attempts of power-off, activation write and
 * presence read. Switching off sends only the release group.
 */
#include <QLabel>

#include "calibration_bench.h"

namespace vantor::testing {
namespace {

// The single prompt expected whenever Command_jz_en is refused, whether readAll() has not run or a
// hardware list is empty.
const std::string kReadFirst = "请先读取数据，在进行写入操作。";

class CalibrationModeTest : public CalibrationBench {
  protected:
    // Sets all four lists so every list shows an item and no refill is needed. Only the reference
    // and gain vary between cases; the sample rate and excitation stay fixed.
    void chooseHardware(const QString& vref, const QString& gain) {
        pick("ComboBox_vref", vref);
        pick("ComboBox_pga", gain);
        pick("ComboBox_odr", QStringLiteral("10Hz"));
        pick("ComboBox_si", QStringLiteral("0.5mA"));
    }
    QString percentLabel() const { return find<QLabel>("Lable_bfb")->text(); }
};

// One conversion row: the reference and gain to choose, the text typed into Text_adc, and the
// millivolt text, bar value and percentage label expected.
struct SignalCase {
    const char* vref;
    const char* gain;
    const char* adc;
    const char* millivolts;
    int bar;
    const char* percent;
};

TEST_F(CalibrationModeTest, ConverterReadingShowsMillivoltsAndPercentage) {
    // Millivolts scale with counts × vref / gain: 100000 at 3.0/64 gives 4.335 × 0.5 × 2.5 ≈
    // 5.419. The percentages fit |mV| over half of vref/gain in millivolts, e.g. 4.335 / (2400 /
    // 128 / 2 = 9.375) ≈ 46.2 %. A negative reading gives a negative millivolt text but a positive
    // percentage.
    const std::vector<SignalCase> cases = {
        {"2.4", "128", "200000", "4.335mV", 46, "46.2%"},
        {"2.4", "128", "400000", "8.67mV", 93, "92.5%"},
        {"3.0", "64", "100000", "5.419mV", 23, "23.1%"},
        {"2.0", "32", "-150000", "-10.837mV", 35, "34.7%"},
        {"2.4", "128", "0", "0mV", 0, "0%"},
        // A failed read converts as 0.
        {"2.4", "128", "ERR", "0mV", 0, "0%"},
        // Beyond the converter's range the bar stops at its end; the label tells the truth.
        {"2.4", "128", "500000", "10.837mV", 100, "115.6%"},
        {"3.0", "64", "-600000", "-32.511mV", 100, "138.7%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.vref) + " V, gain " + c.gain + ", " + c.adc);
        // The hardware is chosen before the reading is typed, so the conversion triggered by the
        // edit uses this case's reference and gain.
        chooseHardware(QString::fromUtf8(c.vref), QString::fromUtf8(c.gain));
        setText("Text_adc", QStringLiteral("1"));  // a change for every case
        setText("Text_adc", QString::fromUtf8(c.adc));
        // The displays follow the edit of Text_adc alone; no tick runs in this test.
        EXPECT_EQ(text("Text_mv"), QString::fromUtf8(c.millivolts));
        EXPECT_EQ(bar("ProgressBar_MV")->value(), c.bar);
        EXPECT_EQ(percentLabel(), QString::fromUtf8(c.percent));
    }
    // Every list showed an item, so no edit sent any read to the board.
    EXPECT_TRUE(sent.empty()) << "the lists were chosen: no refill";
}

TEST_F(CalibrationModeTest, EmptyHardwareListsAreRefilledFromTheBoard) {
    struct Case {
        // Raw codes the board holds at 0x09, in the order the twin fields are checked below.
        std::vector<std::uint8_t> hardware;  // gain, sample rate, excitation, reference codes
        const char* gain;
        const char* reference;
        const char* millivolts;
        const char* percent;
    };
    // Codes {7, 2, 0, 3} select gain 128 and reference 2.4, and {6, 1, 1, 4} select 64 and 3.0.
    // The second row shows the same 46.2 % for the same 200000 counts, because vref/gain cancels
    // out of the percentage.
    const std::vector<Case> cases = {
        {{7, 2, 0, 3}, "128", "2.4", "4.335mV", "46.2%"},
        {{6, 1, 1, 4}, "64", "3.0", "10.837mV", "46.2%"},
        // A gain code beyond the list's end leaves it without an item: nothing to convert with.
        {{12, 2, 0, 3}, "", "2.4", "", "0%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gain);
        // Clears both readings and empties the two lists the conversion needs, so the tick has to
        // refill them.
        setText("Text_adc", QString());
        setText("Text_mv", QString());
        for (const char* list : {"ComboBox_pga", "ComboBox_vref"}) {
            auto* box = find<QComboBox>(list);
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
        sim::Board& board = debugger.board();
        ASSERT_TRUE(board.write(kCommandRegister, {2, 2, 3, 7}));  // answers one-wire
        // Stores this case's codes where the refill read at 0x09 finds them.
        ASSERT_TRUE(board.write(0x09, c.hardware));
        answerRead(0x65, 200000.0f);
        inCalibrationMode();
        // Cleared after entering the mode, so the comparison below sees only the tick's commands.
        sent.clear();

        // A new converter reading: the lists it needs are filled from the board first.
        tick("Timer_adc");

        // The refill read comes right after the converter read and before the tick's other two
        // reads.
        EXPECT_EQ(commands(), (std::vector<std::string>{readCommand(0x65), readCommand(0x09),
                                                        readCommand(0x69), readCommand(0x61)}));
        EXPECT_EQ(text("Text_adc"), QStringLiteral("200000"));
        const std::vector<std::string> twins = {"Text_pga", "Text_odr", "Text_si", "Text_vref"};
        // Each raw code lands in its twin field, including a gain code that selects no list item.
        for (std::size_t k = 0; k < twins.size(); ++k)
            EXPECT_EQ(text(twins[k]), QString::number(c.hardware[k])) << twins[k];
        EXPECT_EQ(find<QComboBox>("ComboBox_pga")->currentText(), QString::fromUtf8(c.gain));
        EXPECT_EQ(find<QComboBox>("ComboBox_vref")->currentText(), QString::fromUtf8(c.reference));
        EXPECT_EQ(text("Text_mv"), QString::fromUtf8(c.millivolts));
        EXPECT_EQ(percentLabel(), QString::fromUtf8(c.percent));
        // Switched off so that the next case's inCalibrationMode() starts from off.
        inCalibrationMode(false);
    }
}

TEST_F(CalibrationModeTest, FailedRefillKeepsTheDisplays) {
    // A millivolt text set beforehand shows that a failed refill leaves it untouched.
    setText("Text_mv", QStringLiteral("1.5mV"));
    answerRead(0x65, 200000.0f);
    failRead(0x09);
    inCalibrationMode();

    tick("Timer_adc");

    // Told right after the converter reading; the tick's later reads go on.
    const auto& shown = status.history();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 3], "读取失败，不能连接变送器！");
    EXPECT_EQ(text("Text_adc"), QStringLiteral("200000"));
    // The millivolt text keeps its old value, but the percentage drops to 0% and the gain list
    // stays empty.
    EXPECT_EQ(text("Text_mv"), QStringLiteral("1.5mV"));
    EXPECT_EQ(percentLabel(), QStringLiteral("0%"));
    EXPECT_TRUE(find<QComboBox>("ComboBox_pga")->currentText().isEmpty());
}

TEST_F(CalibrationModeTest, ClickBeforeAnyReadAllIsRefused) {
    // Clicked before readAll() and with no hardware chosen.
    click("Command_jz_en");
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{kReadFirst});
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(calibrationModeOn());
    // The button keeps its plain face, as no switch happened.
    EXPECT_TRUE(buttonFace("Command_jz_en"));
}

TEST_F(CalibrationModeTest, EachHardwareListMustShowAnItem) {
    // Empties one list at a time while the others show items, so any single empty list is enough
    // to refuse.
    for (const char* list : {"ComboBox_pga", "ComboBox_odr", "ComboBox_si", "ComboBox_vref"}) {
        SCOPED_TRACE(list);
        chooseHardware(QStringLiteral("2.4"), QStringLiteral("128"));
        auto* box = find<QComboBox>(list);
        box->setCurrentIndex(-1);
        box->setEditText(QString());
        forget();
        click("Command_jz_en");
        EXPECT_EQ(prompter.messages(), std::vector<std::string>{kReadFirst});
        EXPECT_TRUE(sent.empty());
        EXPECT_FALSE(calibrationModeOn());
    }
}

TEST_F(CalibrationModeTest, SwitchingOnOpensTheBoardAndStopsTheCurrentDisplay) {
    readAll();
    // Timer_amp is running beforehand, so the test can show that switching on stops it.
    find<QTimer>("Timer_amp")->start();

    click("Command_jz_en");

    ASSERT_EQ(commands().size(), 3u);
    EXPECT_EQ(commands()[0], kPowerOff);
    EXPECT_EQ(parseWrite(commands()[1]), (WireWrite{kCommandRegister, kActivateBytes}));
    EXPECT_EQ(commands()[2], kPresence);
    // At least 100 ms pass between the power-off and the activation write.
    EXPECT_GE(sent[1].atMs - sent[0].atMs, 100);
    EXPECT_EQ(status.history(), std::vector<std::string>{"激活板卡。"});

    EXPECT_TRUE(calibrationModeOn());
    EXPECT_TRUE(green("Command_jz_en"));
    EXPECT_FALSE(find<QTimer>("Timer_amp")->isActive());
    // The current display is replaced by dashes while the mode is on.
    EXPECT_EQ(text("Text_AMP"), QStringLiteral("-------"));
    EXPECT_TRUE(enabled("Frame9"));
    EXPECT_FALSE(enabled("Frame12")) << "the output frame waits for the first tick";
    EXPECT_TRUE(prompter.events().empty());
}

TEST_F(CalibrationModeTest, BoardThatNeverAnswersGetsFiveAttempts) {
    readAll();
    // The DAC button is green and the bar is at 40 beforehand, so the test can show that the
    // failure resets both.
    ui::setButtonColour(find<QPushButton>("Command_dac_jz"), ui::kGreen);
    bar("ProgressBar")->setValue(40);
    debugger.setBoardConnected(false);
    prompter.clear();

    click("Command_jz_en");

    // Each of the five attempts repeats the power-off, the activation write and the presence read.
    EXPECT_EQ(count(kPowerOff), 5);
    EXPECT_EQ(countGroup(kActivateBytes), 5);
    EXPECT_EQ(count(kPresence), 5);
    std::vector<std::string> numbered;
    // Every attempt adds a status numbered 0 to 4. The unnumbered activation status also appears
    // and is filtered out here.
    for (const auto& s : status.history())
        if (s != "激活板卡。") numbered.push_back(s);
    EXPECT_EQ(numbered, (std::vector<std::string>{"激活板卡。0", "激活板卡。1", "激活板卡。2",
                                                  "激活板卡。3", "激活板卡。4"}));
    // After giving up, the status left showing is the last attempt's.
    EXPECT_EQ(status.status(), "激活板卡。4");
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{kNoBoard});
    EXPECT_FALSE(calibrationModeOn());
    EXPECT_TRUE(buttonFace("Command_jz_en"));
    EXPECT_TRUE(buttonFace("Command_dac_jz"));
    EXPECT_EQ(bar("ProgressBar")->value(), 0);
    EXPECT_FALSE(enabled("Frame9"));
}

TEST_F(CalibrationModeTest, BoardAnsweringOnTheThirdAttemptSwitchesOn) {
    readAll();
    int presenceReads = 0;
    // Suppresses the reply to the first two presence reads (presenceReads 1 and 2), so the third
    // attempt succeeds after three power-offs.
    silent = [&](const std::string& command) {
        return command == kPresence && ++presenceReads < 3;
    };

    click("Command_jz_en");

    EXPECT_EQ(count(kPowerOff), 3);
    EXPECT_TRUE(calibrationModeOn());
    EXPECT_TRUE(green("Command_jz_en"));
    EXPECT_TRUE(prompter.messages().empty());
    // On success the status is the unnumbered activation text, not an attempt number.
    EXPECT_EQ(status.status(), "激活板卡。");
}

TEST_F(CalibrationModeTest, SwitchingOffReleasesTheBoard) {
    readAll();
    startCalibrationMode();
    // The tick enables Frame12, so switching off can be seen disabling it again.
    tick("Timer_adc");
    ASSERT_TRUE(enabled("Frame12"));
    forget();

    click("Command_jz_en");

    // Switching off sends the release group alone: no power-off and no presence read.
    EXPECT_EQ(commands().size(), 1u);
    EXPECT_EQ(commandGroups(), std::vector<std::vector<int>>{kReleaseBytes});
    EXPECT_FALSE(calibrationModeOn());
    EXPECT_TRUE(buttonFace("Command_jz_en"));
    EXPECT_TRUE(find<QTimer>("Timer_amp")->isActive());
    EXPECT_FALSE(enabled("Frame9"));
    EXPECT_FALSE(enabled("Frame12"));
    // The release returns the simulated board to Running mode.
    EXPECT_EQ(debugger.board().mode(), sim::BoardMode::Running);
}

TEST_F(CalibrationModeTest, ListWithoutItemKeepsTheModeOn) {
    readAll();
    startCalibrationMode();
    auto* box = find<QComboBox>("ComboBox_si");
    // Emptying a list while the mode is on makes the click a refusal rather than a switch-off.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    forget();

    click("Command_jz_en");

    EXPECT_EQ(prompter.messages(), std::vector<std::string>{kReadFirst});
    EXPECT_TRUE(sent.empty());
    // The refusal leaves the mode on and the button green.
    EXPECT_TRUE(calibrationModeOn());
    EXPECT_TRUE(green("Command_jz_en"));
}

// Only the calibrated value follows the decimals pattern. Counts round to an integer with halves
// away from zero (-150000.5 → "-150001"), and the normalised value always shows one decimal, so
// -0.04 shows "0.0". For example, 12.346 under "0.00" shows "12.35" and 99.5 under "0" shows
// "100".
struct TickCase {
    const char* decimals;  // item of ComboBox_fdp
    float adc, calibrated, normalised;
    const char* adcText;
    const char* calibratedText;
    const char* normalisedText;
};

TEST_F(CalibrationModeTest, TickShowsTheThreeLiveValuesWithTheirPatterns) {
    readAll();
    startCalibrationMode();
    const std::vector<TickCase> cases = {
        {"0.00", 200000.4f, 12.346f, 1234.56f, "200000", "12.35", "1234.6"},
        {"0", -150000.5f, 99.5f, -0.04f, "-150001", "100", "0.0"},
        {"0.000", 0.0f, 1.5f, 100000.0f, "0", "1.500", "100000.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adcText);
        pick("ComboBox_fdp", QString::fromUtf8(c.decimals));
        // Answers each of the tick's three reads with this case's value.
        answerRead(0x65, c.adc);
        answerRead(0x69, c.calibrated);
        answerRead(0x61, c.normalised);
        forget();

        tick("Timer_adc");

        // The lists were filled by readAll(), so no refill read appears between the three reads.
        EXPECT_EQ(commands(), (std::vector<std::string>{readCommand(0x65), readCommand(0x69),
                                                        readCommand(0x61)}));
        EXPECT_EQ(text("Text_adc"), QString::fromUtf8(c.adcText));
        EXPECT_EQ(text("Text_dsp"), QString::fromUtf8(c.calibratedText));
        EXPECT_EQ(text("Text_gyh"), QString::fromUtf8(c.normalisedText));
        EXPECT_EQ(status.status(), "读取正常。");
        EXPECT_TRUE(enabled("Frame12"));
    }
}

TEST_F(CalibrationModeTest, FailedTickReadShowsErrAndTheModeStaysOn) {
    readAll();
    // Choosing 2.4 and 128 makes the first tick show 4.335mV, so the later reset to 0mV is
    // visible.
    pick("ComboBox_vref", QStringLiteral("2.4"));
    pick("ComboBox_pga", QStringLiteral("128"));
    startCalibrationMode();
    answerRead(0x65, 200000.0f);
    tick("Timer_adc");
    ASSERT_EQ(text("Text_mv"), QStringLiteral("4.335mV"));

    // Two reads fail and the third answers, showing that each read is displayed independently of
    // the others.
    failRead(0x65);
    failRead(0x69);
    answerRead(0x61, 5.0f);
    tick("Timer_adc");

    EXPECT_EQ(text("Text_adc"), QStringLiteral("ERR"));
    EXPECT_EQ(text("Text_dsp"), QStringLiteral("ERR"));
    EXPECT_EQ(text("Text_gyh"), QStringLiteral("5.0"));
    // "ERR" converts as 0, as in the conversion table.
    EXPECT_EQ(text("Text_mv"), QStringLiteral("0mV"));
    EXPECT_EQ(find<QLabel>("Lable_bfb")->text(), QStringLiteral("0%"));
    EXPECT_TRUE(std::find(status.history().begin(), status.history().end(),
                          "读取失败，不能连接变送器！") != status.history().end());
    EXPECT_TRUE(calibrationModeOn());
}

TEST_F(CalibrationModeTest, TickReadsTheSimulatedBoard) {
    readAll();
    startCalibrationMode();
    tick("Timer_adc");
    const auto m = debugger.board().measurement();
    // Tolerances are 1 count and 0.1 for the normalised value.
    EXPECT_NEAR(text("Text_adc").toDouble(), m.counts, 1.0);
    EXPECT_NEAR(text("Text_gyh").toDouble(), m.normalised, 0.1);
    EXPECT_FALSE(text("Text_mv").isEmpty());
}

}  // namespace
}  // namespace vantor::testing
