#pragma once
#include <QString>
#include <memory>

class QPdfWriter;

namespace tablora {

class PrivateSaveFile;

// A PDF that lands under its name only when every byte of it reached the
// disk: a full disk or a folder that refuses the file leaves nothing behind
// that passes for a printout, and a link in its place is refused, never written
// through. The user's alone. Painted through writer(), then commit().
class WholePdf {
public:
    explicit WholePdf(const QString& path);
    ~WholePdf();
    WholePdf(const WholePdf&) = delete;
    WholePdf& operator=(const WholePdf&) = delete;

    QPdfWriter& writer() { return *m_writer; }
    // Why the file could not even be begun (a link in its place, its folder refuses it); empty when it was.
    QString openFailure() const;
    // Empty when the file was written whole; otherwise why it was not, in
    // words naming the file (the system's: "No space left on device"). Nothing
    // stays of a file that failed.
    QString commit();

private:
    std::unique_ptr<PrivateSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
};

}  // namespace tablora
