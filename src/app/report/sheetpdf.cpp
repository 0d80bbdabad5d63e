// SPDX-License-Identifier: MIT
// The calculation sheet as a PDF file: laid out in memory, then written aside through a
// save file with every write's count checked, and put in place only when all went through.
#include "app/report/pagereport.h"

#include "app/report/sheetcontent.h"
#include "app/report/sheetpages.h"
#include "app/widgets/windowfont.h"

#include <cerrno>

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace varnholt::report {

namespace {

constexpr int kSheetPointSize = 11;
constexpr qreal kMarginMm = 20.0;
constexpr qreal kScreenDpi = 96.0;

} // namespace

QString readableReason(const QString &systemText)
{
    // The system's text in the program's language: the same errors as the C library words
    // them in the running locale (English or, with its translations, Chinese), which the
    // reason is compared with.
    static const struct {
        int code;
        const char *chinese;
    } known[] = {
        { ENOSPC, "磁盘空间已满" },
#ifdef EDQUOT
        { EDQUOT, "已超出磁盘配额" },
#endif
        { EROFS, "文件夹所在的磁盘只能读取" },
        { EACCES, "没有写入该文件夹的权限" },
        { EPERM, "不允许写入该文件" },
        { ENOENT, "文件夹不存在" },
        { EIO, "磁盘读写出错" },
        { ENAMETOOLONG, "文件名太长" },
        { EISDIR, "这是一个文件夹" },
    };
    for (const auto &entry : known)
        if (systemText == qt_error_string(entry.code))
            return QStringLiteral("%1（%2）").arg(QString::fromUtf8(entry.chinese), systemText);
    return systemText;
}

namespace {

// The sheet as PDF bytes, laid out in memory; a file is only opened once they are complete.
QByteArray renderSheet(const Report &report, const QFont &windowFont, const SheetHeading &heading)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("计算书：%1").arg(report.title));
        writer.setCreator(QStringLiteral("Varnholt"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        // The whole sheet in the window's embedded font, which holds its Latin letters and
        // digits too: Qt embeds that TrueType font with a text map of every glyph, so a reader
        // copies the digits and units as they are, and the sheet needs no font of the machine.
        QFont font = windowFont;
        font.setPointSize(kSheetPointSize);
        // A spacing too small to see keeps the shaper from joining letters into ligatures
        // ("fi"), whose glyphs the text map cannot give back as their letters.
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
        const SheetContent content = sheetContent(report, heading);
        // The names and titles typed into the heading may need the extra font's glyphs; the
        // writer embeds those it draws.
        ensureGlyphs(sheetPlainText(content));
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        // The sheet is laid out at the screen's 96 dots per inch and scaled onto the page.
        const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
        const qreal scale = writer.resolution() / kScreenDpi;
        drawSheetPages(painter, writer, content, font,
                       QSizeF(area.width() / scale, area.height() / scale), scale);
        if (!painter.end())
            return {};
    }
    return buffer.data();
}

} // namespace

bool writeReportPdf(const Report &report, const QFont &windowFont, const QString &path,
                    QString *reason, const SheetHeading &heading)
{
    const QByteArray pdf = renderSheet(report, windowFont, heading);
    if (pdf.isEmpty()) {
        *reason = QStringLiteral("无法排版计算书");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // Refused before any system call failed (an existing file that may not be written,
        // on a read-only disk too): the save file's own text.
        const QFileInfo existing(path);
        *reason = existing.exists() && !existing.isWritable()
            ? QStringLiteral("该文件只能读取，不能替换（%1）").arg(file.errorString())
            : readableReason(file.errorString());
        return false;
    }
    // A write larger than the file's buffer goes straight to the disk, and one that the disk
    // cuts short returns the bytes it took without an error: the rest is written again until
    // the disk refuses it with its reason.
    qint64 done = 0;
    while (done < pdf.size()) {
        const qint64 written = file.write(pdf.constData() + done, pdf.size() - done);
        if (written <= 0) {
            *reason = readableReason(file.errorString());
            file.cancelWriting();
            return false;
        }
        done += written;
    }
    if (!file.commit()) {
        *reason = readableReason(file.errorString());
        return false;
    }
    return true;
}

} // namespace varnholt::report
