/*
 * Turns each link event into the status text the engineer reads. Every text is marked for the
 * "Messages" translation context, and statusText wraps the matching one as a translatable message.
 */
#pragma once
#include <QString>

#include "i18n/translated.h"
#include "link/link.h"

// What the engineer reads about the link: its events as status texts.
namespace vantor::session {

inline const QString kStatusTimeout = QStringLiteral(QT_TRANSLATE_NOOP("Messages", "通信超时！"));
inline const QString kStatusMalformed =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "接受数据不符合规范。"));
inline const QString kStatusDebuggerLost = QStringLiteral(
    QT_TRANSLATE_NOOP("Messages", "与PX27调试器的连接已断开，请检查连接后重新点击 找端口 。"));
inline const QString kStatusNotTheDebugger = QStringLiteral(QT_TRANSLATE_NOOP(
    "Messages", "重新打开的端口上没有找到PX27调试器，本次操作没有发送任何命令。"));

inline TranslatableText statusText(link::LinkEvent event) {
    switch (event) {
        case link::LinkEvent::TimedOut:
            return i18n::messageText(kStatusTimeout);
        case link::LinkEvent::MalformedFrame:
            return i18n::messageText(kStatusMalformed);
        case link::LinkEvent::PortLost:
            return i18n::messageText(kStatusDebuggerLost);
        case link::LinkEvent::NotTheDebugger:
            return i18n::messageText(kStatusNotTheDebugger);
    }
    // Reached only for a value outside the four listed events; the empty text then stands.
    return {};
}

}  // namespace vantor::session
