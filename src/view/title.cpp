// The main window's title: the proof's caption as one line, and the name of
// its file.
#include "view/view.h"

#include "platform/host.h"

namespace qv {

std::string CaptionLine(const std::string& Caption) {
  std::string line;
  line.reserve(Caption.size());
  for (size_t i = 0; i < Caption.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(Caption[i]);
    if (c == '\r' && i + 1 < Caption.size() && Caption[i + 1] == '\n') ++i;  // one break
    if (c == '\r' || c == '\n' || c == '\t')
      line += ' ';
    else if (c >= 0x20 && !(c >= 0x7F && c <= 0x9F))
      line += static_cast<char>(c);
  }
  return line;
}

std::string CaptionTitle(const std::string& Caption, const std::string& FileName) {
  const std::string line = CaptionLine(Caption);
  if (!line.empty()) return " " + line + (FileName.empty() ? " - (Untitled)" : "  -  " + FileName);
  return " Quorvane 2.0  -  " + (FileName.empty() ? std::string("(Untitled)") : FileName);
}

void SetCaptionTitle(AppState& S) {
  if (!S.host) return;
  // The title ends in the file name, if the proof has one, shown in the file
  // system's encoding.
  const std::string& file = S.Ui.ProofFileName;
  const std::string title = CaptionTitle(S.Ui.ProofCaption, file);
  S.host->SetFileWindowTitle(title.substr(0, title.size() - file.size()), file);
}

}  // namespace qv
