// SPDX-License-Identifier: MIT
// What must hold after every random action on the window: the forms a box's text may take,
// and the memory the program has in use.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VARNHOLT_UNDER_SANITIZERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNHOLT_UNDER_SANITIZERS 1
#endif
#endif

#if !defined(VARNHOLT_UNDER_SANITIZERS)
#include <malloc.h>
#endif

// The name of the form a box's text takes, or an empty string when it is none of the
// program's messages.
inline QString messageForm(const QString &text)
{
    static const QStringList notices{
        QStringLiteral("You Can't do it now!"),
        QStringLiteral("不可预知错误，请与设计人员联系。"),
        QStringLiteral("参数不够流量或坡度须输入一项"),
        QStringLiteral("参数不够！"),
        QStringLiteral("请输入大于0的流量"),
        QStringLiteral("请输入流量"),
        QStringLiteral("请输入管路长度!"),
        QStringLiteral("请输入管路长度"),
        QStringLiteral("请选择充满度!"),
        QStringLiteral("请选择公称直径"),
        QStringLiteral("请选择管径!"),
        QStringLiteral("请选择UPVC管外径"),
        QStringLiteral("请输入水力坡降!"),
        QStringLiteral("请输入流量!"),
        QStringLiteral("请输入要求流速!"),
        QStringLiteral("管径大于2000mm或为非标准管径"),
        QStringLiteral("管径大于315mm或为非标准管径"),
    };
    static const QStringList errors{
        QStringLiteral("Floating point overflow."),
        QStringLiteral("Floating point division by zero."),
        QStringLiteral("Invalid floating point operation."),
        QStringLiteral("Format string too long."),
    };
    static const QRegularExpression notFloat(
        QStringLiteral("\\A'.*' is not a valid floating point value\\.\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression notInteger(
        QStringLiteral("\\A'.*' is not a valid integer value\\.\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    // The page menu's export: a sheet that cannot be written, a name that exists.
    static const QRegularExpression notWritten(QStringLiteral("\\A无法写入计算书“.*”：\n.+\\z"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression replace(QStringLiteral("\\A“.*”已存在。\n要替换它吗？\\z"),
                                            QRegularExpression::DotMatchesEverythingOption);
    if (notices.contains(text))
        return QStringLiteral("notice \"%1\"").arg(text);
    if (notWritten.match(text).hasMatch())
        return QStringLiteral("sheet not written");
    if (replace.match(text).hasMatch())
        return QStringLiteral("replace the sheet?");
    if (errors.contains(text))
        return text;
    const bool shortened = text.contains(QChar(0x2026));
    if (notFloat.match(text).hasMatch())
        return shortened ? QStringLiteral("'…' not a float") : QStringLiteral("'x' not a float");
    if (notInteger.match(text).hasMatch())
        return shortened ? QStringLiteral("'…' not an integer")
                         : QStringLiteral("'x' not an integer");
    return QString();
}

// Bytes of the heap in use, or 0 where it cannot be told (under the address sanitizer, whose
// allocator keeps freed memory in quarantine).
inline std::size_t heapInUse()
{
#if defined(VARNHOLT_UNDER_SANITIZERS)
    return 0;
#else
    return mallinfo2().uordblks;
#endif
}

inline bool underSanitizers()
{
#if defined(VARNHOLT_UNDER_SANITIZERS)
    return true;
#else
    return false;
#endif
}
