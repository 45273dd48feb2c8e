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

}  // namespace
}  // namespace vantor::i18n
