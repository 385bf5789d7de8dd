#include "platform/code_page.h"

#include <QLocale>
#include <QStringDecoder>

namespace platform {
namespace {

constexpr char kWestern[] = "windows-1252";

QByteArray& ChosenCodePage() {
  static QByteArray name = kWestern;
  return name;
}

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined map to
// the C1 control of the same number, as Windows itself does. The rest is Latin-1.
// Most files that are not UTF-8 are in this code page, and big ones are common, so it
// gets a table of its own rather than a converter call per line.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeWindows1252(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    *out++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
  }
  return text;
}

// A code page number as Windows numbers them, to the name Qt's converters take.
QByteArray NameOfNumber(int number) {
  switch (number) {
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    default: return "windows-" + QByteArray::number(number);
  }
}

// "1250", "cp1250", "CP-1250", "windows-1250" and plain names such as "Big5".
QByteArray NameOfSetting(const QString& setting) {
  QString text = setting.trimmed();
  if (text.startsWith(QLatin1String("cp"), Qt::CaseInsensitive)) {
    text = text.mid(2);
    if (text.startsWith(u'-')) text = text.mid(1);
  }
  bool number = false;
  const int code = text.toInt(&number);
  if (number && code > 0) return NameOfNumber(code);
  return setting.trimmed().toLatin1();
}

bool Usable(const QByteArray& name) { return !name.isEmpty() && QStringDecoder(name.constData()).isValid(); }

}  // namespace

QByteArray AnsiCodePageFor(const QLocale& Locale) {
  switch (Locale.language()) {
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
    case QLocale::Albanian: return "windows-1250";
    case QLocale::Serbian:
      // Windows gives Serbian in Latin letters the Central European page.
      return Locale.script() == QLocale::LatinScript ? "windows-1250" : "windows-1251";
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Bulgarian:
    case QLocale::Belarusian:
    case QLocale::Macedonian: return "windows-1251";
    case QLocale::Greek: return "windows-1253";
    case QLocale::Turkish: return "windows-1254";
    case QLocale::Hebrew: return "windows-1255";
    case QLocale::Arabic: return "windows-1256";
    case QLocale::Lithuanian:
    case QLocale::Latvian:
    case QLocale::Estonian: return "windows-1257";
    case QLocale::Vietnamese: return "windows-1258";
    case QLocale::Thai: return "windows-874";
    case QLocale::Japanese: return "Shift_JIS";
    case QLocale::Korean: return "windows-949";
    case QLocale::Chinese:
      if (Locale.territory() == QLocale::Taiwan || Locale.territory() == QLocale::HongKong ||
          Locale.territory() == QLocale::Macao || Locale.script() == QLocale::TraditionalChineseScript)
        return "Big5";
      return "GBK";
    default: return kWestern;
  }
}

QByteArray InitSystemCodePage(const QString& Setting) {
  QByteArray name = NameOfSetting(Setting);
  if (!Usable(name)) name = AnsiCodePageFor(QLocale::system());
  if (!Usable(name)) name = kWestern;
  ChosenCodePage() = name;
  return name;
}

QByteArray SystemCodePage() { return ChosenCodePage(); }

QString DecodeSystemCodePage(QByteArrayView Bytes) {
  const QByteArray& name = ChosenCodePage();
  if (name == kWestern) return DecodeWindows1252(Bytes);
  // ICU keeps a lead byte cut off at the end for a next call that never comes, so the
  // character would vanish. A line feed behind it ends the sequence: it comes back as
  // U+FFFD and the line feed, which is dropped again.
  QByteArray bytes;
  bytes.reserve(Bytes.size() + 1);
  bytes.append(Bytes).append('\n');
  QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (text.endsWith(u'\n')) text.chop(1);
  return text;
}

}  // namespace platform
