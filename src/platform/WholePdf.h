#pragma once
#include <QString>
#include <memory>

class QPdfWriter;
class QSaveFile;

namespace tablora {

// A PDF that lands under its name only when every byte of it reached the
// disk: a full disk or a folder that refuses the file leaves nothing behind
// that passes for a printout. Painted through writer(), then commit().
class WholePdf {
public:
    explicit WholePdf(const QString& path);
    ~WholePdf();
    WholePdf(const WholePdf&) = delete;
    WholePdf& operator=(const WholePdf&) = delete;

    QPdfWriter& writer() { return *m_writer; }
    // Why the file could not even be begun (its folder refuses it); empty when it was.
    QString openFailure() const;
    // Empty when the file was written whole; otherwise why it was not (the
    // system's words: "No space left on device"). Nothing stays of a file
    // that failed.
    QString commit();

private:
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
};

}  // namespace tablora
