/*
 * Paints a PDF into a private save file; the writer, which holds that file's device, goes before
 * the file is committed or destroyed.
 */
#include "platform/WholePdf.h"
#include "platform/PrivateFile.h"

#include <QPdfWriter>

namespace tablora {

WholePdf::WholePdf(const QString& path) : m_file(std::make_unique<PrivateSaveFile>(path)) {
    m_writer = std::make_unique<QPdfWriter>(&m_file->device());
}

WholePdf::~WholePdf() { m_writer.reset(); }

QString WholePdf::openFailure() const { return m_file->openFailure(); }

QString WholePdf::commit() {
    m_writer.reset();
    return m_file->commit();
}

}  // namespace tablora
