/*
 * Builds two parts of a return window: the framed grid of requests, and the row of command buttons
 * around the remarks box. The functions only create, name and place widgets; they connect no
 * signals, so the caller uses the pointers handed back to wire them up.
 */
#include "returns/return/ReturnCommands.h"
#include "platform/FlexGrid.h"
#include "shared/CommandButton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

// The grid comes back through the reference, replacing what the pointer held. The frame is its
// parent and deletes it, and the caller still has to place the frame.
QGroupBox* requestsFrame(QWidget* parent, FlexGrid*& grid) {
    auto* frame = new QGroupBox(QStringLiteral("&List of Requests"), parent);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* box = new QVBoxLayout(frame);
    grid = new FlexGrid(frame);
    grid->setObjectName(QStringLiteral("flexMSEntry"));
    box->addWidget(grid);
    return frame;
}

// Widgets are created in the order they stand in the row, which is also Qt's default Tab order.
ReturnCommands returnCommands(QWidget* parent, QHBoxLayout* row) {
    ReturnCommands c;
    c.clearRow = commandButton(QStringLiteral("cmdClearRow"), QStringLiteral("Cancel\nRequest"),
                               QStringLiteral("Cancel Request"), parent);
    c.reasonFrame = new QGroupBox(QStringLiteral("REASON / REMARKS"), parent);
    c.reasonFrame->setObjectName(QStringLiteral("Frame3"));
    c.reasonFrame->setStyleSheet(QStringLiteral("QGroupBox { color: darkred; }"));
    auto* reason = new QVBoxLayout(c.reasonFrame);
    c.remarks = new QPlainTextEdit(c.reasonFrame);
    c.remarks->setObjectName(QStringLiteral("txtRemarks"));
    // Tab leaves the box for the next widget and is not typed into the remarks.
    c.remarks->setTabChangesFocus(true);
    c.remarks->setMaximumHeight(48);
    reason->addWidget(c.remarks);
    c.printSave = commandButton(QStringLiteral("cmdPrintSave"), QStringLiteral("&Print /\nSave"),
                                QStringLiteral("Print/Save Entry"), parent);
    c.save = commandButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), QStringLiteral("Save Entry"), parent);
    c.close = commandButton(QStringLiteral("cmdClose"), QStringLiteral("E&xit"), QStringLiteral("Close this Window"),
                            parent);
    row->addWidget(c.clearRow);
    // The only stretch in the row, so the remarks take the spare width.
    row->addWidget(c.reasonFrame, 1);
    for (QPushButton* b : {c.clearRow, c.printSave, c.save, c.close}) b->setMinimumHeight(45);
    for (QPushButton* b : {c.printSave, c.save, c.close}) row->addWidget(b);
    return c;
}

}  // namespace tablora
