#pragma once
#include "platform/Refusal.h"

#include <QDialog>
#include <QVariant>
#include <optional>

class QPushButton;
class QTimer;
class QTreeWidget;

namespace tablora {

class Assistant;

// The main window's discharge-notice announcer the notice windows pause.
struct NoticeAnnouncer {
    Assistant* merlin = nullptr;
    QTimer* notice = nullptr;        // tmrNotice
    QTimer* merlinRepeat = nullptr;  // tmrMerlin
};

// A date as the system's general format shows it: short date and long time, each only when present.
QString generalDate(const QVariant& value);

// A patient whose ward requests still wait is not cleared for discharge: the
// notice's selection checks it, and the clearance's save again under its unit of work.
Refusal withPendingRequests(const QString& admission);

// "Discharge Notice": the notices addressed to the pharmacy; selecting one of a
// patient without pending requests closes the window with that admission.
class frmDischargeNotice : public QDialog {
    Q_OBJECT
public:
    explicit frmDischargeNotice(const NoticeAnnouncer& announcer, QWidget* parent = nullptr);
    // Shows the notices; the admission selected to be cleared, none when closed without one.
    static std::optional<QString> ask(const NoticeAnnouncer& announcer, QWidget* parent);
    // The admission selected at the last showing; none until one without pending requests was.
    const std::optional<QString>& selected() const { return m_selected; }

    static bool CheckPending(const QString& admission);

    QTreeWidget* lvwRequest = nullptr;
    QPushButton *cmdSelect = nullptr, *cmdPrint = nullptr, *cmdClose = nullptr;

    void Form_Load();
    void cmdSelect_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void reject() override;

private:
    NoticeAnnouncer m_announcer;
    std::optional<QString> m_selected;
};

}  // namespace tablora
