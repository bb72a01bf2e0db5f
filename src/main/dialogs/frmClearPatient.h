#pragma once
#include "main/dialogs/frmDischargeNotice.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tablora {

// "Clear Patient": the discharge notice of one admission, and its clearance by the signed-in user.
class frmClearPatient : public QDialog {
    Q_OBJECT
public:
    explicit frmClearPatient(const NoticeAnnouncer& announcer, QWidget* parent = nullptr);

    QString IDNum;

    QLineEdit *txtSname = nullptr, *txtFname = nullptr, *txtMname = nullptr;
    QLineEdit *txtHospNo = nullptr, *txtAdmNo = nullptr, *txtAdmDate = nullptr, *txtRoomNo = nullptr,
              *txtDoctor = nullptr;
    QLineEdit *txtNoticeDate = nullptr, *txtOrderDate = nullptr, *txtDischargeNurse = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QLineEdit *txtClearedBy = nullptr, *txtClearDate = nullptr;
    QPlainTextEdit* txtClearRemarks = nullptr;
    QPushButton *cmdSave = nullptr, *cmdIgnore = nullptr;

    void Form_Load();
    void cmdSave_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool clearedElsewhere();

    NoticeAnnouncer m_announcer;
};

}  // namespace tablora
