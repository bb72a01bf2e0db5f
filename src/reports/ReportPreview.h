#pragma once
#include "reports/Report.h"

#include <QPrinter>
#include <QWidget>

class QPrintPreviewWidget;
class QTreeWidget;

namespace tablora {

// The report viewer of the report windows: the pages as they print, with an
// optional group tree that jumps to a group's page.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);
    void setReport(ReportPtr report);
    ReportPtr report() const { return m_report; }
    void setGroupTreeVisible(bool visible);
    void setFitToWidth(bool fit);
    int pageCount() const;
    QTreeWidget* groupTree() const { return m_tree; }
    QPrintPreviewWidget* pages() const { return m_preview; }

private:
    void fillGroupTree();

    ReportPtr m_report;
    QPrinter m_printer{QPrinter::ScreenResolution};
    QPrintPreviewWidget* m_preview = nullptr;
    QTreeWidget* m_tree = nullptr;
};

}  // namespace tablora
