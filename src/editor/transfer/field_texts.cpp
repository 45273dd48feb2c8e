/*
 * Builds the translated texts that name parameters in messages. shownName turns a parameter's
 * window label into its display name, and the two message builders put that name into the refusal
 * of a single text or of an output range with no span.
 */
#include "editor/transfer/field_texts.h"

#include "i18n/translated.h"

namespace vantor::editor {

QString shownName(const Parameter& p) {
    // The labels are the window's own ("Window" context), shared with the table of parameters.
    QString name = i18n::translated(i18n::kWindowContext, p.label);
    // Drops a trailing ASCII colon, then a trailing full-width colon, so "放大倍数：" and "放大倍数:" both
    // become "放大倍数".
    for (const QString& colon : {QStringLiteral(":"), QStringLiteral("：")})
        if (name.endsWith(colon)) name.chop(colon.size());
    // point is 0-based and the shown number is 1-based, so point 2 of the standard values gives
    // "标准值3".
    if (p.point >= 0) name += QString::number(p.point + 1);
    return name;
}

QString refusalMessage(const Parameter& p, const EncodeResult& refused) {
    return i18n::Messages::tr("“%1”的值“%2”%3，写入已停止。")
        .arg(shownName(p), QString::fromStdString(refused.text),
             i18n::translated(i18n::kMessagesContext, refused.reason));
}

QString zeroOutputSpanMessage(const Parameter& zero, const Parameter& fullScale,
                              const std::string& value) {
    return i18n::Messages::tr(
               "“%1”与“%2”的值相同（%3），输出范围为零，板卡无法换算输出"
               "电流。请改正其中一个再写入，本次没有写入任何参数。")
        .arg(shownName(zero), shownName(fullScale), QString::fromStdString(value));
}

}  // namespace vantor::editor
