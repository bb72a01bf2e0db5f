#include "platform/WholePdf.h"
#include "platform/UserFolders.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace tablora {

WholePdf::WholePdf(const QString& path) : m_file(std::make_unique<QSaveFile>(path)) {
    m_file->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
}

WholePdf::~WholePdf() {
    m_writer.reset();
    if (m_file->isOpen()) m_file->cancelWriting();
}

QString WholePdf::openFailure() const { return m_file->isOpen() ? QString() : m_file->errorString(); }

QString WholePdf::commit() {
    m_writer.reset();
    if (!m_file->isOpen()) return m_file->errorString();
    // A write that fails only as the last buffer is flushed is one commit() lets pass.
    if (!m_file->flush() || !m_file->commit()) return m_file->errorString();
    makePrivateFile(m_file->fileName());
    return {};
}

}  // namespace tablora
