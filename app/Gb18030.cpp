#include "Gb18030.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "addr2en/gbk.h"

namespace addr2en::gui {
namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("This system cannot convert ") + from + " to " + to);
    }
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Appends the conversion of `in` to `out` up to the first sequence that
  // cannot be converted; returns the number of bytes of `in` consumed.
  std::size_t Convert(std::string_view in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    while (srcLeft > 0) {
      const std::size_t before = out.size();
      const std::size_t room = srcLeft * 4 + 16;
      out.resize(before + room);
      char* dst = out.data() + before;
      std::size_t dstLeft = room;
      const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.resize(before + (room - dstLeft));
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    return in.size() - srcLeft;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string ToGb18030(const QString& text) {
  QString whole = text;
  for (qsizetype i = 0; i < whole.size(); ++i) {
    const QChar c = whole[i];
    if (c.isHighSurrogate() && i + 1 < whole.size() && whole[i + 1].isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      whole[i] = QChar::ReplacementCharacter;
    }
  }
  const QByteArray utf8 = whole.toUtf8();
  std::string out;
  Iconv toGb("GB18030", "UTF-8");
  if (toGb.Convert(std::string_view(utf8.constData(), utf8.size()), out) !=
      static_cast<std::size_t>(utf8.size())) {
    throw std::runtime_error("This system cannot convert the text to GB18030");
  }
  return out;
}

QString FromGb18030(std::string_view bytes) {
  Iconv toUtf8("UTF-8", "GB18030");
  std::string utf8;
  while (!bytes.empty()) {
    const std::size_t done = toUtf8.Convert(bytes, utf8);
    if (done == bytes.size()) break;
    utf8 += "\xEF\xBF\xBD";
    bytes.remove_prefix(done + addr2en::CharLengthAt(bytes, done));
  }
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace addr2en::gui
