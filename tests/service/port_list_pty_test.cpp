// The port list on real ports of the port catalogue: adapters (simulated debuggers on
// pseudo-terminals pinned in the ports folder) that come and go are listed with their devices
// without a scan, and the connected debugger's version is shown.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QtTest/QTest>
#include <functional>

#include "support/pty_window.h"

namespace vantor::testing {
namespace {

constexpr int kListedBenchPort = 4;
constexpr int kOtherPort = 7;
// Adapters are noticed by watching the folders, else by a poll every second.
constexpr int kNoticeMs = 5000;

class PortListPtyTest : public PtyWindow {
  protected:
    PortListPtyTest() : PtyWindow(kListedBenchPort) {}

    QComboBox* com() const { return find<QComboBox>("Com"); }
    QStringList entries() const {
        QStringList out;
        for (int i = 0; i < com()->count(); ++i) out << com()->itemText(i);
        return out;
    }
    // What the list's popup and its tooltip tell about entry `text`.
    QString detailsOf(const QString& text) const {
        const int i = com()->findText(text);
        return i < 0 ? QString() : com()->itemData(i, Qt::ToolTipRole).toString();
    }
    QString label(const char* name) const { return find<QLabel>(name)->text(); }
    // The chosen port's details beside the list, whole (the label shortens a long one).
    QString chosenDetails() const {
        const auto* details = find<QLabel>("Label_port_details");
        EXPECT_EQ(details->text().isEmpty(), details->toolTip().isEmpty());
        return details->toolTip();
    }
    static bool heardNothing(sim::PtyHost& bench) {
        bool nothing = false;
        bench.withDebugger([&](sim::Debugger& d) { nothing = d.log().empty(); });
        return nothing;
    }
    static QString device(const sim::PtyHost& bench) {
        return QString::fromStdString(bench.devicePath());
    }
};

TEST_F(PortListPtyTest, AdaptersJoinAndLeaveTheListWithTheirDevicesAndNothingIsSent) {
    const QStringList both = {QString::number(kListedBenchPort), QString::number(kOtherPort)};
    const QStringList benchOnly = {QString::number(kListedBenchPort)};
    sim::PtyHost other;
    std::string error;
    ASSERT_TRUE(other.start({portsDir.path().toStdString(), kOtherPort}, error)) << error;
    ASSERT_TRUE(QTest::qWaitFor([&] { return entries() == both; }, kNoticeMs))
        << entries().join(',').toStdString();
    EXPECT_EQ(detailsOf(both[0]), device(host));
    EXPECT_EQ(detailsOf(both[1]), device(other));
    // Listing chose no port.
    EXPECT_EQ(com()->currentIndex(), -1);
    EXPECT_EQ(com()->currentText(), QString());
    EXPECT_EQ(chosenDetails(), QString());

    other.unplug();
    EXPECT_TRUE(QTest::qWaitFor([&] { return entries() == benchOnly; }, kNoticeMs));
    ASSERT_TRUE(other.replug(error)) << error;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return entries() == both && detailsOf(both[1]) == device(other); }, kNoticeMs));
    other.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return entries() == benchOnly; }, kNoticeMs));

    EXPECT_TRUE(heardNothing(host));
    EXPECT_TRUE(heardNothing(other));
    EXPECT_TRUE(status.history().empty());
}

// The list follows the folders' watch and its poll, not the end of every job: a live reading
// ends several times a second, and looking at the ports each time is work for nothing.
TEST_F(PortListPtyTest, AJobsEndDoesNotLookAtThePortsAgain) {
    // Devices in a folder below the device folder: the watch does not see them come, the poll
    // does.
    const QDir dev(emptyDevRoot.path()), pinned(portsDir.path());
    ASSERT_TRUE(dev.mkpath(QStringLiteral("sub")));
    const QString first = dev.filePath(QStringLiteral("sub/ttyA"));
    const QString second = dev.filePath(QStringLiteral("sub/ttyB"));
    ASSERT_TRUE(QFile::link(first, pinned.filePath(QStringLiteral("com8"))));
    ASSERT_TRUE(QFile::link(second, pinned.filePath(QStringLiteral("com9"))));
    QTest::qWait(300);  // the watch has looked at the folders' changes
    const auto make = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    // The first device is listed by a poll; the next poll is a second away.
    ASSERT_TRUE(make(first));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return entries().contains(QStringLiteral("8")); }, kNoticeMs));
    ASSERT_TRUE(make(second));
    ASSERT_TRUE(session->start([](session::Job&) {}, {}, session::BenchSession::Kind::Tick));
    idle();
    EXPECT_FALSE(entries().contains(QStringLiteral("9"))) << "the tick's end looked again";
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return entries().contains(QStringLiteral("9")); }, kNoticeMs));
}

TEST_F(PortListPtyTest, TheChosenPortsDeviceAndTheDebuggersVersionShowUntilTheLinkIsLost) {
    EXPECT_EQ(label("Label_debugger_version"), QString());
    click("Command1_find_com");
    ASSERT_EQ(com()->currentText(), QString::number(kListedBenchPort));
    EXPECT_EQ(chosenDetails(), device(host));
    EXPECT_EQ(label("Label_debugger_version"), QStringLiteral("PX27V1.04"));

    host.unplug();
    click("Command_D_SEND");
    EXPECT_EQ(label("Label_debugger_version"), QString());
    // The chosen entry stays, its adapter gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chosenDetails().isEmpty(); }, kNoticeMs));
    EXPECT_EQ(com()->currentText(), QString::number(kListedBenchPort));

    std::string error;
    ASSERT_TRUE(host.replug(error)) << error;
    click("Command1_find_com");
    EXPECT_EQ(label("Label_debugger_version"), QStringLiteral("PX27V1.04"));
    EXPECT_EQ(chosenDetails(), device(host));
}

}  // namespace
}  // namespace vantor::testing
