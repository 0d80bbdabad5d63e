// SPDX-License-Identifier: MIT
#include "app/report/sheetpages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

#include <memory>
#include <vector>

namespace varnholt::report {

namespace {

using Kind = SheetBlock::Kind;

// The table's border, shared by a row and the next one drawn over it.
constexpr qreal kBorder = 1.0;

QString tableHtml(const SheetTable &table, const QStringList &cells, bool heading)
{
    QString html = QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr>");
    for (qsizetype k = 0; k < cells.size(); ++k) {
        const QString width = QString::number(k < table.widths.size() ? table.widths[k] : 0);
        const QString text = cells[k].isEmpty() ? QStringLiteral("&nbsp;") : cells[k];
        html += heading ? QStringLiteral("<th width=\"") + width
                + QStringLiteral("%\" bgcolor=\"#e8e8e8\">") + text + QStringLiteral("</th>")
                        : QStringLiteral("<td width=\"") + width
                + QStringLiteral("%\" style=\"white-space:pre-wrap\">") + text
                + QStringLiteral("</td>");
    }
    return html + QStringLiteral("</tr></table>");
}

QString blockHtml(const SheetBlock &block)
{
    switch (block.kind) {
    case Kind::Title:
        return QStringLiteral("<h1 align=\"center\">%1</h1>").arg(block.html);
    case Kind::Heading:
        return QStringLiteral("<p style=\"margin-top:10px; margin-bottom:4px\"><b>%1</b></p>")
            .arg(block.html);
    case Kind::Paragraph:
    case Kind::Table:
        break;
    }
    return block.html;
}

// The pages as they are filled: where each piece of each block goes.
class Pages {
public:
    Pages(const QFont &font, const QSizeF &body) : m_font(font), m_body(body) { }

    void add(const SheetContent &content)
    {
        for (qsizetype k = 0; k < content.blocks.size(); ++k) {
            const SheetBlock &block = content.blocks[k];
            if (block.kind == Kind::Table) {
                addTable(block.table);
                continue;
            }
            QTextDocument *doc = document(blockHtml(block));
            // A heading goes with the start of what follows it.
            qreal keep = doc->size().height();
            if (block.kind == Kind::Heading && k + 1 < content.blocks.size())
                keep += firstHeight(content.blocks[k + 1]);
            if (m_y > 0 && m_y + keep > m_body.height())
                newPage();
            place(doc, false);
        }
    }

    int count() const { return m_page + 1; }

    void draw(QPainter &painter, int page) const
    {
        for (const Placed &placed : m_placed) {
            if (placed.page != page)
                continue;
            painter.save();
            painter.translate(0, placed.y - placed.sliceTop);
            const qreal height
                = placed.sliceHeight > 0 ? placed.sliceHeight : placed.doc->size().height();
            placed.doc->drawContents(&painter, QRectF(0, placed.sliceTop, m_body.width(), height));
            painter.restore();
        }
    }

private:
    struct Placed {
        int page;
        qreal y;
        QTextDocument *doc;
        qreal sliceTop = 0; // of a row taller than a page: the part on this page
        qreal sliceHeight = 0;
    };

    QTextDocument *document(const QString &html)
    {
        auto doc = std::make_unique<QTextDocument>();
        doc->setDefaultFont(m_font);
        doc->setDocumentMargin(0);
        // A value without blanks (a long pasted text, a pattern of many decimals) breaks
        // anywhere rather than running off the page.
        QTextOption option = doc->defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        doc->setDefaultTextOption(option);
        doc->setHtml(html);
        doc->setTextWidth(m_body.width());
        m_documents.push_back(std::move(doc));
        return m_documents.back().get();
    }

    qreal firstHeight(const SheetBlock &block)
    {
        if (block.kind != Kind::Table)
            return document(blockHtml(block))->size().height();
        qreal height = 0;
        if (!block.table.columns.isEmpty())
            height += document(tableHtml(block.table, block.table.columns, true))->size().height();
        if (!block.table.rows.isEmpty())
            height += document(tableHtml(block.table, block.table.rows.first(), false))
                          ->size()
                          .height();
        return height;
    }

    void newPage()
    {
        ++m_page;
        m_y = 0;
    }

    void place(QTextDocument *doc, bool tableRow)
    {
        m_placed.push_back(Placed{ m_page, m_y, doc });
        m_y += doc->size().height() - (tableRow ? kBorder : 0);
    }

    void addTable(const SheetTable &table)
    {
        QTextDocument *head
            = table.columns.isEmpty() ? nullptr : document(tableHtml(table, table.columns, true));
        const qreal headHeight = head ? head->size().height() : 0;
        if (head)
            place(head, true);
        for (const QStringList &cells : table.rows) {
            QTextDocument *row = document(tableHtml(table, cells, false));
            const qreal height = row->size().height();
            if (m_y + height > m_body.height()) {
                newPage();
                if (head)
                    place(head, true);
            }
            if (m_y + height <= m_body.height())
                place(row, true);
            else
                addTallRow(row, head, headHeight);
        }
        m_y += kBorder;
    }

    // A row taller than a page: laid out in pages of the room below the heading row, one
    // part on each page, so that no line of it is cut.
    void addTallRow(QTextDocument *row, QTextDocument *head, qreal headHeight)
    {
        const qreal room = m_body.height() - headHeight;
        row->setPageSize(QSizeF(m_body.width(), room));
        const int parts = row->pageCount();
        for (int k = 0; k < parts; ++k) {
            if (k > 0) {
                newPage();
                if (head)
                    place(head, true);
            }
            m_placed.push_back(Placed{ m_page, m_y, row, k * room, room });
        }
        m_y = m_body.height();
    }

    QFont m_font;
    QSizeF m_body;
    int m_page = 0;
    qreal m_y = 0;
    std::vector<std::unique_ptr<QTextDocument>> m_documents;
    std::vector<Placed> m_placed;
};

void drawHeader(QPainter &painter, const SheetContent &content, const QFont &font, qreal width,
                qreal height, int page, int pages)
{
    painter.save();
    painter.setFont(font);
    const QRectF band(0, 0, width, height * 0.7);
    painter.drawText(
        band, Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("工程名称：%1　　计算书编号：%2").arg(content.project, content.number));
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("第 %1 页 共 %2 页").arg(page + 1).arg(pages));
    painter.drawLine(QPointF(0, band.bottom()), QPointF(width, band.bottom()));
    painter.restore();
}

} // namespace

int drawSheetPages(QPainter &painter, QPagedPaintDevice &device, const SheetContent &content,
                   const QFont &font, const QSizeF &page, qreal scale)
{
    // The header's font in the documents' pixels, as they lay out their own.
    QFont headerFont = font;
    headerFont.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
    const qreal header = 2.0 * QFontMetricsF(headerFont).height();
    Pages pages(font, QSizeF(page.width(), page.height() - header));
    pages.add(content);
    const int count = pages.count();
    painter.scale(scale, scale);
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            device.newPage();
        drawHeader(painter, content, headerFont, page.width(), header, k, count);
        painter.save();
        painter.translate(0, header);
        pages.draw(painter, k);
        painter.restore();
    }
    return count;
}

} // namespace varnholt::report
