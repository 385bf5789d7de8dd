#include "core/file_helpers.h"

#include "core/translations.h"
#include "core/user_feedback.h"
#include "platform/code_page.h"
#include "platform/special_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The block in which a source file is read: big enough for few system calls, small
// beside a file of a hundred thousand games.
constexpr qint64 kSourceBlock = qint64(1) << 20;

// Where a block of bytes may be cut without splitting a UTF-8 sequence: before the
// last byte that is not a continuation byte among the final four. UTF-8 text is valid
// exactly when both sides of such a cut are.
qsizetype Utf8Cut(const QByteArray& bytes) {
  const qsizetype n = bytes.size();
  for (qsizetype k = n - 1; k >= 0 && k >= n - 4; --k) {
    if ((uchar(bytes.at(k)) & 0xC0) != 0x80) {
      return k;
    }
  }
  return n;
}

// Windows-1252 for the bytes 0x80..0x9F, taken from the shared decoder: a lone such
// byte is never UTF-8, so the decoder reads it as Windows-1252.
const std::array<char16_t, 32>& Cp1252High() {
  static const std::array<char16_t, 32> table = [] {
    std::array<char16_t, 32> high{};
    for (int b = 0; b < 32; ++b) {
      const QString one = DecodeUnknownText(QByteArray(1, char(0x80 + b)));
      high[size_t(b)] = one.size() == 1 ? one.at(0).unicode() : char16_t(0x80 + b);
    }
    return high;
  }();
  return table;
}

// Qt's UTF-16 and UTF-32 decoders pass unpaired surrogates through; such a text has no
// UTF-8 form, so each becomes U+FFFD here.
void ReplaceLoneSurrogates(QString& text) {
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate())
      ++i;
    else if (c.isSurrogate())
      text[i] = QChar::ReplacementCharacter;
  }
}

// Stateless: an incomplete sequence at the end becomes U+FFFD instead of vanishing.
QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes) {
  QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  // The UTF-8 decoder already refuses encoded surrogates; spare big files the extra pass.
  if (encoding != QStringConverter::Utf8) ReplaceLoneSurrogates(text);
  return text;
}

// "a", "b", ... "z", "aa", "ab", ...: never runs out, never leaves the letters.
QString LetterSuffix(int index) {
  QString suffix;
  for (int n = index + 1; n > 0; n = (n - 1) / 26) suffix.prepend(QChar(u'a' + (n - 1) % 26));
  return suffix;
}

// Lines of an 8-bit text decoded one at a time, so that a large file is never held
// whole as bytes, as text and as lines at once (its bytes plus its lines is the peak).
// CR and LF bytes never occur inside a UTF-8 sequence, so splitting the bytes first
// gives the same lines as splitting the decoded text.
QStringList SplitAndDecodeLines(QByteArrayView bytes, bool utf8) {
  QStringList lines;
  const auto add = [&](QByteArrayView line) {
    lines.append(utf8 ? QString::fromUtf8(line) : platform::DecodeSystemCodePage(line));
  };
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    add(bytes.sliced(start, i - start));
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) add(bytes.sliced(start));
  return lines;
}

QString MonthDay(const QDate& today) {
  return QString::number(today.month()) + u'-' + QString::number(today.day());
}

}  // namespace

QString DecodeUnknownText(const QByteArray& Bytes) {
  const QByteArrayView view(Bytes);
  if (view.startsWith("\xEF\xBB\xBF")) return Decode(QStringConverter::Utf8, view.sliced(3));
  if (view.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
    return Decode(QStringConverter::Utf32LE, view.sliced(4));
  if (view.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
    return Decode(QStringConverter::Utf32BE, view.sliced(4));
  if (view.startsWith("\xFF\xFE")) return Decode(QStringConverter::Utf16LE, view.sliced(2));
  if (view.startsWith("\xFE\xFF")) return Decode(QStringConverter::Utf16BE, view.sliced(2));
  // Checked before decoding so that a large file in the code page is not decoded twice.
  return view.isValidUtf8() ? Decode(QStringConverter::Utf8, view) : platform::DecodeSystemCodePage(view);
}

QStringList SplitLines(const QString& Text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = Text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = Text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.append(Text.mid(start, i - start));
    if (c == u'\r' && i + 1 < n && Text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(Text.mid(start));
  return lines;
}

bool LoadTextFileUTF8(QStringList& Strings, const QString& FileName, QString* ErrorText) {
  const auto fail = [&](const QString& why) {
    if (ErrorText) *ErrorText = why;
    return false;
  };
  const QFileInfo info(FileName);
  if (FileName.isEmpty() || !info.exists()) return fail(Tr("texts.fh_notfound").arg(FileName));
  if (info.isDir()) return fail(Tr("texts.fh_folder").arg(FileName));
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    return fail(Tr("texts.fh_cannotopen").arg(FileName, file.errorString()));
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    return fail(Tr("texts.fh_cannotread").arg(FileName, file.errorString()));
  file.close();
  QByteArrayView view(bytes);
  const bool utf8Bom = view.startsWith("\xEF\xBB\xBF");
  if (!utf8Bom && (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF") ||
                   view.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))) {
    QString text = DecodeUnknownText(bytes);
    bytes = QByteArray();
    Strings = SplitLines(text);
  } else {
    if (utf8Bom) view = view.sliced(3);
    Strings = SplitAndDecodeLines(view, utf8Bom || view.isValidUtf8());
  }
  if (ErrorText) ErrorText->clear();
  return true;
}

bool DeleteFileIfExists(const QString& FileName) {
  const QFileInfo info(FileName);
  // exists() follows links; a dangling link is still a name to remove.
  if (FileName.isEmpty() || (!info.exists() && !info.isSymLink())) return true;
  if (QFile::remove(FileName)) return true;
  Feedback().Information(Tr("texts.fh_closeother").arg(FileName));
  return false;
}

QString UniqueDatedFileName(const QString& Folder, const QString& Prefix, const QString& Ext,
                            const QDate& Today) {
  QString folder = Folder;
  // An empty folder means the current one, not the root of the file system.
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  const QString base = Prefix + MonthDay(Today);
  QString name = base;
  for (int i = 0; QFileInfo::exists(folder + name + Ext); ++i) name = base + LetterSuffix(i);
  return folder + name + Ext;
}

QString BackupFileName(const QString& FileName, const QDate& Today) {
  // Only the file's own name is worked on: a folder may hold "]", "[Backup 3-7" or be
  // shorter than an extension, and a backup must never land outside it.
  const QFileInfo info(FileName);
  const QString folder = FileName.left(FileName.size() - info.fileName().size());
  const QString name = info.fileName();
  const QString mark = QStringLiteral("[Backup ") + MonthDay(Today);

  QString base;
  qsizetype at = name.indexOf(mark);
  // "[Backup 3-1" is also the start of "[Backup 3-17]": only a mark followed by "]" or a
  // suffix letter is today's.
  while (at >= 0) {
    const qsizetype after = at + mark.size();
    if (after < name.size() && (name[after] == u']' || (name[after] >= u'a' && name[after] <= u'z'))) break;
    at = name.indexOf(mark, at + 1);
  }
  const qsizetype close = at >= 0 ? name.indexOf(u']', at) : -1;
  if (close >= 0) {
    base = name.left(close);
  } else {
    const QString stem = name.endsWith(QStringLiteral(".sql"), Qt::CaseInsensitive) ? name.chopped(4) : name;
    base = stem + u' ' + mark;
  }
  QString candidate = folder + base + QStringLiteral("].sql");
  for (int i = 0; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++i)
    candidate = folder + base + LetterSuffix(i) + QStringLiteral("].sql");
  return candidate;
}

QString SpecialFolderPath(int Csidl) { return platform::StandardFolderPath(Csidl); }

bool ReadSourceText(const QString& name, QString& text, QString& error) {
  const QFileInfo info(name);
  if (info.isDir()) {
    error = Tr("texts.fh_folder").arg(name);
    return false;
  }
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    error = Tr("texts.fh_cannotopen").arg(name, file.errorString());
    return false;
  }
  const auto readFailed = [&] {
    error = Tr("texts.fh_cannotread").arg(name, file.errorString());
    return false;
  };
  const auto decodeWhole = [&] {
    if (!file.seek(0)) {
      return readFailed();
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
      return readFailed();
    }
    text = DecodeUnknownText(bytes);
    return true;
  };
  const QByteArray head = file.peek(4);
  if (file.error() != QFileDevice::NoError) {
    return readFailed();
  }
  const QByteArrayView mark(head);
  if (mark.startsWith(QByteArrayView("\xFF\xFE", 2)) || mark.startsWith(QByteArrayView("\xFE\xFF", 2)) ||
      mark.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4))) {
    return decodeWhole();
  }
  const qint64 offset = mark.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  // Neither decoding makes more UTF-16 units than there are bytes.
  QString out(qsizetype(std::max<qint64>(0, file.size() - offset)), Qt::Uninitialized);
  qsizetype written = 0;
  const auto append = [&](qsizetype room) {
    if (written + room > out.size()) {
      out.resize(written + room);  // a file that grew while it was read
    }
    return out.data() + written;
  };
  // Read as UTF-8, cut between sequences so that each piece is checked on its own;
  // the first invalid piece sends the whole file to Windows-1252.
  if (!file.seek(offset)) {
    return readFailed();
  }
  QStringDecoder decoder(QStringConverter::Utf8);
  QByteArray pending;
  bool utf8 = true;
  for (bool last = false; !last;) {
    const QByteArray block = file.read(kSourceBlock);
    if (file.error() != QFileDevice::NoError) {
      return readFailed();
    }
    last = block.isEmpty();
    pending += block;
    const qsizetype cut = last ? pending.size() : Utf8Cut(pending);
    const QByteArrayView piece = QByteArrayView(pending).first(cut);
    if (!piece.isValidUtf8()) {
      utf8 = false;
      break;
    }
    written = decoder.appendToBuffer(append(decoder.requiredSpace(piece.size())), piece) - out.constData();
    pending.remove(0, cut);
  }
  if (!utf8) {
    // Only the Western code page has a byte-for-byte table here; the others, some of
    // them multi-byte, go through the shared decoder.
    if (offset > 0 || platform::SystemCodePage() != "windows-1252") {
      return decodeWhole();
    }
    if (!file.seek(0)) {
      return readFailed();
    }
    written = 0;
    const auto& high = Cp1252High();
    for (;;) {
      const QByteArray block = file.read(kSourceBlock);
      if (file.error() != QFileDevice::NoError) {
        return readFailed();
      }
      if (block.isEmpty()) {
        break;
      }
      QChar* at = append(block.size());
      for (const char c : block) {
        const auto b = uchar(c);
        *at++ = QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
      }
      written = at - out.constData();
    }
  }
  out.truncate(written);
  text = std::move(out);
  return true;
}

// ---------------------------------------------------------------------------
// TSourceLines

TSourceLines::TSourceLines() = default;
TSourceLines::~TSourceLines() = default;

bool TSourceLines::Open(const QString& FileName, QString& Error) {
  const auto fail = [&](const QString& why) {
    Error = error_ = why;
    file_.reset();
    return false;
  };
  if (QFileInfo(FileName).isDir()) return fail(Tr("texts.fh_folder").arg(FileName));
  file_ = std::make_unique<QFile>(FileName);
  if (!file_->open(QIODevice::ReadOnly))
    return fail(Tr("texts.fh_cannotopen").arg(FileName, file_->errorString()));
  size_ = file_->size();
  if (!Fill()) return fail(error_);
  const QByteArrayView head(buffer_);
  const auto wide = [&](QStringConverter::Encoding encoding, qsizetype mark) {
    coding_ = Coding::Wide;
    wideDecoder_ = QStringDecoder(encoding);
    wideBytes_ = 0;
    wideUnit_ = encoding == QStringConverter::Utf32LE || encoding == QStringConverter::Utf32BE ? 4 : 2;
    pos_ = mark;
    consumed_ = mark;
  };
  if (head.startsWith("\xEF\xBB\xBF")) {
    coding_ = Coding::Utf8;
    pos_ = consumed_ = 3;
  } else if (head.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4))) {
    wide(QStringConverter::Utf32LE, 4);
  } else if (head.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4))) {
    wide(QStringConverter::Utf32BE, 4);
  } else if (head.startsWith("\xFF\xFE")) {
    wide(QStringConverter::Utf16LE, 2);
  } else if (head.startsWith("\xFE\xFF")) {
    wide(QStringConverter::Utf16BE, 2);
  } else {
    // The first block decides; a character cut by its end is judged with the next.
    const QByteArrayView first = eof_ || file_->atEnd() ? head : head.first(Utf8Cut(buffer_));
    coding_ = first.isValidUtf8() ? Coding::Utf8OrCodePage : Coding::CodePage;
  }
  Error.clear();
  error_.clear();
  return true;
}

bool TSourceLines::Fill() {
  if (pos_ > 0) {
    buffer_.remove(0, pos_);
    pos_ = 0;
  }
  const qsizetype old = buffer_.size();
  buffer_.resize(old + kSourceBlock);
  const qint64 got = file_->read(buffer_.data() + old, kSourceBlock);
  buffer_.resize(old + std::max<qint64>(0, got));
  if (got < 0 || file_->error() != QFileDevice::NoError) {
    error_ = Tr("texts.fh_cannotread").arg(file_->fileName(), file_->errorString());
    eof_ = true;
    return false;
  }
  if (got == 0) eof_ = true;
  return true;
}

bool TSourceLines::NextBytes(QByteArrayView& Line) {
  qsizetype from = 0;  // searched so far, counted from pos_
  for (;;) {
    const char* data = buffer_.constData();
    const qsizetype n = buffer_.size();
    // The first CR or LF: memchr finds each far faster than a loop over the bytes.
    qsizetype i = pos_ + from;
    const auto* lf = static_cast<const char*>(std::memchr(data + i, '\n', size_t(n - i)));
    const qsizetype limit = lf ? lf - data : n;
    const auto* cr = static_cast<const char*>(std::memchr(data + i, '\r', size_t(limit - i)));
    i = cr ? cr - data : limit;
    if (i < n && !(data[i] == '\r' && i + 1 == n && !eof_)) {
      Line = QByteArrayView(data + pos_, i - pos_);
      const qsizetype next = i + 1 + (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n' ? 1 : 0);
      consumed_ += next - pos_;
      pos_ = next;
      return true;
    }
    if (eof_) {
      if (pos_ >= n) return false;
      Line = QByteArrayView(data + pos_, n - pos_);
      consumed_ += n - pos_;
      pos_ = n;
      return true;
    }
    from = i - pos_;
    if (!Fill()) return false;
  }
}

bool TSourceLines::NextWide(QString& Line) {
  for (qsizetype from = widePos_;;) {
    const QChar* data = wide_.constData();
    const qsizetype n = wide_.size();
    qsizetype i = from;
    while (i < n && data[i] != u'\r' && data[i] != u'\n') ++i;
    const bool end = i < n && !(data[i] == u'\r' && i + 1 == n && !eof_);
    if (end || (eof_ && pos_ >= buffer_.size())) {
      if (!end && widePos_ >= n) return false;
      Line = wide_.mid(widePos_, i - widePos_);
      ReplaceLoneSurrogates(Line);
      widePos_ = end ? i + 1 + (data[i] == u'\r' && i + 1 < n && data[i + 1] == u'\n' ? 1 : 0) : n;
      consumed_ = file_->pos() - (buffer_.size() - pos_);
      return true;
    }
    // More text: the bytes not yet decoded, then another block.
    wide_.remove(0, widePos_);
    from = i - widePos_;
    widePos_ = 0;
    if (pos_ >= buffer_.size() && !eof_ && !Fill()) return false;
    const QByteArrayView bytes = QByteArrayView(buffer_).sliced(pos_);
    wideBytes_ += bytes.size();
    wide_ += wideDecoder_.decode(bytes);
    pos_ = buffer_.size();
    // A character cut off by the end of the file is a broken one, as in DecodeUnknownText.
    if (eof_ && wideBytes_ % wideUnit_ != 0) {
      wide_ += QChar::ReplacementCharacter;
      wideBytes_ = 0;
    }
  }
}

QString TSourceLines::DecodeLine(QByteArrayView Bytes) const {
  switch (coding_) {
    case Coding::Utf8: return QString::fromUtf8(Bytes);
    case Coding::CodePage: return platform::DecodeSystemCodePage(Bytes);
    default: return Bytes.isValidUtf8() ? QString::fromUtf8(Bytes) : platform::DecodeSystemCodePage(Bytes);
  }
}

bool TSourceLines::Next(QString& Line) {
  if (!file_) return false;
  if (coding_ == Coding::Wide) return NextWide(Line);
  QByteArrayView bytes;
  if (!NextBytes(bytes)) return false;
  Line = DecodeLine(bytes);
  return true;
}

bool TSourceLines::SurveyFile(const QString& FileName, Survey& Result, QString& Error) {
  Result = Survey();
  TSourceLines source;
  if (!source.Open(FileName, Error)) return false;
  if (source.coding_ == Coding::Wide) {
    QString line;
    for (; source.Next(line); ++Result.Lines)
      if (line.contains(u'}')) Result.LastBraceLine = Result.Lines;
  } else {
    QByteArrayView bytes;
    for (; source.NextBytes(bytes); ++Result.Lines) {
      // In a code page of two-byte characters the byte of "}" can be the second half
      // of a character: only the decoded line tells.
      if (!bytes.contains('}')) continue;
      const bool asUtf8 =
          source.coding_ == Coding::Utf8 || (source.coding_ == Coding::Utf8OrCodePage && bytes.isValidUtf8());
      if (asUtf8 || source.DecodeLine(bytes).contains(u'}')) Result.LastBraceLine = Result.Lines;
    }
  }
  Error = source.error_;
  return Error.isEmpty();
}
