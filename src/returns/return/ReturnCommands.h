#pragma once

class QGroupBox;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace tablora {

class FlexGrid;

// The "List of Requests" frame around the window's grid, flexMSEntry.
QGroupBox* requestsFrame(QWidget* parent, FlexGrid*& grid);

// The commands the return windows end with: "Cancel Request", the reason box
// and the save and exit buttons.
struct ReturnCommands {
    QPushButton* clearRow = nullptr;
    QGroupBox* reasonFrame = nullptr;
    QPlainTextEdit* remarks = nullptr;
    QPushButton* printSave = nullptr;
    QPushButton* save = nullptr;
    QPushButton* close = nullptr;
};
// Builds them on parent and adds them to row, the reason box stretching.
ReturnCommands returnCommands(QWidget* parent, QHBoxLayout* row);

}  // namespace tablora
