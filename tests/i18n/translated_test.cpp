#include "i18n/translated.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "i18n/language.h"

namespace vantor::i18n {
namespace {

// Each form of a source text finds the same catalogue entry, in its own context only; a text
// without an entry and an empty text come back as they are.
TEST(TranslatedTest, EachFormOfASourceFindsItsEntryInItsContext) {
    const std::string longer = "压力类型，以及后面的文字";
    // A view of the start of a longer text: only the viewed characters are looked up.
    const std::string_view start(longer.data(), std::string_view("压力类型").size());
    const QString pressure = QStringLiteral("压力类型");
    const QString unknown = QStringLiteral("没有译文的文字");
    const auto check = [&](const QString& pressureShown, const QString& timeoutShown) {
        EXPECT_EQ(translated(kWindowContext, pressure), pressureShown);
        EXPECT_EQ(translated(kWindowContext, start), pressureShown);
        EXPECT_EQ(translated(kWindowContext, "压力类型"), pressureShown);
        EXPECT_EQ(translated(kMessagesContext, "通信超时！"), timeoutShown);
        EXPECT_EQ(Messages::tr("通信超时！"), timeoutShown);
        EXPECT_EQ(WindowTexts::tr("压力类型"), pressureShown);
        EXPECT_EQ(translated(kMessagesContext, pressure), pressure);  // another context's text
        EXPECT_EQ(translated(kWindowContext, unknown), unknown);
        EXPECT_EQ(translated(kWindowContext, std::string_view()), QString());
        EXPECT_EQ(translated(kWindowContext, QString()), QString());
    };
    check(pressure, QStringLiteral("通信超时！"));
    installLanguage(Language::English);
    check(QStringLiteral("Pressure"), QStringLiteral("Communication timed out!"));
    installLanguage(Language::Chinese);
    check(pressure, QStringLiteral("通信超时！"));
}

// The values go into their places in one pass: a value that holds a place marker itself stays as
// it is, a marker without value stays, and so does a % that marks nothing.
TEST(TranslatedTest, ArgumentsFillTheirNumberedPlacesOnce) {
    const struct {
        const char* pattern;
        std::vector<std::string> arguments;
        const char* expected;
    } cases[] = {
        {"%1 第%2/%3点", {"来料校验", "2", "5"}, "来料校验 第2/5点"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1%2", {"%2", "x"}, "%2x"},
        {"%1 and %1", {"a"}, "a and a"},
        {"%1 of %3", {"a", "b"}, "a of %3"},
        {"50% 与 %", {}, "50% 与 %"},
        {"%0 %10", {"a"}, "%0 %10"},
        {"%12", std::vector<std::string>(12, "v"), "v"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withArguments(c.pattern, c.arguments), c.expected) << c.pattern;
}

// A text made of translated parts is translated part by part where it is shown; untranslated it
// is the sources with their values.
TEST(TranslatedTest, ATextWithArgumentsIsTranslatedPartByPart) {
    const TranslatableText waiting = textOf(
        "Verification", QStringLiteral("%1 第%2/%3点：等待电流稳定…"),
        {textOf("Verification", QStringLiteral("来料校验")), literalText("2"), literalText("5")});
    const std::string chinese = "来料校验 第2/5点：等待电流稳定…";
    EXPECT_EQ(untranslated(waiting), chinese);
    EXPECT_EQ(translated(waiting).toStdString(), chinese);
    installLanguage(Language::English);
    EXPECT_EQ(translated(waiting).toStdString(),
              "As found point 2/5: waiting for the current to settle…");
    EXPECT_EQ(untranslated(waiting), chinese);
    installLanguage(Language::Chinese);
}

}  // namespace
}  // namespace vantor::i18n
