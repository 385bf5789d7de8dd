#include "deals/pbn_reader.h"

#include "core/bids.h"
#include "core/bridge_types.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/deal_db.h"
#include "deals/deal_file_globals.h"
#include "deals/pbn_format.h"
#include "deals/sqlite_db.h"

#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <limits>

namespace {

// The problems of a file, in the language in force when they are found.
QString UnknownLine() { return Tr("texts.pbn_unknownline") + QLatin1Char(' '); }
QString MissingQuote() { return Tr("texts.pbn_missingquote") + QLatin1Char(' '); }
QString NoSpace() { return Tr("texts.pbn_nospace") + QLatin1Char(' '); }
QString IllegalKey() { return Tr("texts.pbn_illegalkey"); }
QString NoInheritance() { return Tr("texts.pbn_noinheritance"); }
QString BadScore() { return Tr("texts.pbn_badscore") + QLatin1Char(' '); }
QString BadContract() { return Tr("texts.pbn_badcontract") + QLatin1Char(' '); }
QString OptimumRow() { return Tr("texts.pbn_optimumrow") + QLatin1Char(' '); }
QString PlayCard() { return Tr("texts.pbn_playcard") + QLatin1Char(' '); }
QString MissingBrace() { return Tr("texts.pbn_missingbrace") + QLatin1Char(' '); }

const QString kCRLF = QStringLiteral("\r\n");

inline bool IsTableState(int state) { return state >= pbnOptimumPlayTable && state <= pbnOtherTable; }

// Event to Result: the fifteen tags every exported game begins with.
bool IsMainTag(const QString& name) {
  static const QStringList names = {"Event", "Site",    "Date",     "Board",    "West",
                                    "North", "East",    "South",    "Dealer",   "Vulnerable",
                                    "Deal",  "Scoring", "Declarer", "Contract", "Result"};
  return names.contains(name, Qt::CaseInsensitive);
}

// The tokens of an auction or play line, separated by blanks, control characters and
// commas, as views into text, which must outlive them.
QVarLengthArray<QStringView, 16> TokenViews(QStringView text) {
  QVarLengthArray<QStringView, 16> tokens;
  const qsizetype n = text.size();
  qsizetype k = 0;
  while (k < n) {
    while (k < n && (text.at(k).unicode() <= 0x20 || text.at(k) == QLatin1Char(','))) ++k;
    const qsizetype start = k;
    while (k < n && text.at(k).unicode() > 0x20 && text.at(k) != QLatin1Char(',')) ++k;
    if (k > start) tokens.append(text.mid(start, k - start));
  }
  return tokens;
}

// A card token ("SA", "C2") as a text shared by every play: a play is mostly cards,
// and a text of its own for each would cost an allocation per card. Null for any
// other token.
const QString* SharedCard(QStringView token) {
  static const std::array<QString, 52> cards = [] {
    const QString suits = QStringLiteral("SHDC");
    const QString ranks = QStringLiteral("23456789TJQKA");
    std::array<QString, 52> texts;
    for (int s = 0; s < 4; ++s)
      for (int r = 0; r < 13; ++r) texts[size_t(13 * s + r)] = QString(suits.at(s)) + ranks.at(r);
    return texts;
  }();
  if (token.size() != 2) return nullptr;
  const int suit = CardSuitIndex(token.at(0));
  const int rank = CardRankIndex(token.at(1));
  return suit < 0 || rank < 0 ? nullptr : &cards[size_t(13 * suit + rank)];
}

// A call token in capitals that needs no normalising ("1S", "3NT", "X", "XX") or only
// the spelling of the pass ("PASS"), as the stored call shared by every auction; null
// for any other token.
const QString* SharedCall(QStringView token) {
  static const QString kStrains = QStringLiteral("CDHS");
  static const std::array<QString, 38> calls = [] {
    std::array<QString, 38> texts;
    for (int level = 1; level <= 7; ++level) {
      for (int s = 0; s < 4; ++s)
        texts[size_t(5 * (level - 1) + s)] = QString::number(level) + kStrains.at(s);
      texts[size_t(5 * (level - 1) + 4)] = QString::number(level) + QStringLiteral("NT");
    }
    texts[35] = QStringLiteral("X");
    texts[36] = QStringLiteral("XX");
    texts[37] = QStringLiteral("Pass");
    return texts;
  }();
  const qsizetype n = token.size();
  if (n == 1) return token.at(0) == QLatin1Char('X') ? &calls[35] : nullptr;
  if (n == 4) return token == QLatin1String("PASS") ? &calls[37] : nullptr;
  if (n != 2 && n != 3) return nullptr;
  if (token == QLatin1String("XX")) return &calls[36];
  const char16_t level = token.at(0).unicode();
  if (level < u'1' || level > u'7') return nullptr;
  const size_t row = size_t(5 * (level - u'1'));
  if (n == 3) return token.mid(1) == QLatin1String("NT") ? &calls[row + 4] : nullptr;
  const qsizetype strain = kStrains.indexOf(token.at(1));
  return strain < 0 ? nullptr : &calls[row + size_t(strain)];
}

// The text in capitals; most call and card lines already are, and keep their storage.
QString Capitals(const QString& text) {
  for (QChar c : text)
    if (c.isLower()) return text.toUpper();
  return text;
}

}  // namespace

TPBNReader::TPBNReader(TFillRecord& Record, TBDB& DealFile, PBNImportProgress* Progress)
    : record_(Record), db_(DealFile), progress_(Progress) {}

bool TPBNReader::Run(QStringList& Lines) {
  const int progressMax = std::max(0, int(Lines.size()) - 1);
  RemoveHTMLWrapper(Lines);
  lastBraceLine_ = -1;
  for (qsizetype k = Lines.size() - 1; k >= 0; --k) {
    if (Lines.at(k).contains(QLatin1Char('}'))) {
      lastBraceLine_ = k;
      break;
    }
  }
  qsizetype next = 0;
  pull_ = [&Lines, &next](QString& line) {
    if (next >= Lines.size()) return false;
    line = Lines.at(next++);
    return true;
  };
  return RunLines(progressMax);
}

bool TPBNReader::RunSource(TSourceLines& Source, qsizetype Lines, qsizetype LastBraceLine) {
  lastBraceLine_ = LastBraceLine;
  pull_ = [&Source](QString& line) { return Source.Next(line); };
  return RunLines(int(std::clamp<qsizetype>(Lines - 1, 0, std::numeric_limits<int>::max())));
}

const QString* TPBNReader::Ahead(size_t k) {
  while (confirmed_ <= k && !drained_) {
    QString line;
    if (!pull_(line)) {
      // What is left unconfirmed at the end is the wrapper's closing part.
      drained_ = true;
      ahead_.resize(confirmed_);
      break;
    }
    const bool wrapper = IsWrapperTail(line);
    ahead_.push_back(std::move(line));
    if (!wrapper) confirmed_ = ahead_.size();
  }
  return k < confirmed_ ? &ahead_[k] : nullptr;
}

bool TPBNReader::RunLines(int progressMax) {
  const QFileInfo info(db_.FullName);
  errorFileName_ = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pbn");
  errors_.clear();
  inheritance_.clear();
  comments_.clear();
  boardText_.clear();
  prevID_.clear();
  boardBefore_ = {};
  boardsWithoutDeal_.clear();
  headerLeftOut_.clear();
  gamesKept_ = 0;
  failed_ = false;
  stopped_ = false;
  lastErrorLine_ = lastErrorIndex_ = cutLine_ = -1;
  gameNumber_ = 0;
  ahead_.clear();
  confirmed_ = 0;
  drained_ = false;

  // The record may hold a game written or shown before: nothing of it may leak into
  // the first imported game.
  db_.BeginImport(record_);
  for (int k = tpEvent; k <= tpPlay; ++k) record_.Tags[k].clear();
  for (int k = tpRoom; k <= tpDDLead; ++k) record_.Tags[k] = QStringLiteral("?");

  StartGame(true);
  if (progress_) {
    // Named here: the label still holds the caption of whatever job ran before.
    progress_->Start(progressMax, TrConvertingSQL);
    EscapePressed = false;
  }
  // The wrapper's opening lines; line numbers count from the first line after them.
  qsizetype skipped = 0;
  for (const QString* first = Ahead(0); first && IsWrapperHead(*first); first = Ahead(0)) {
    ahead_.pop_front();
    --confirmed_;
    ++skipped;
  }
  lastBraceLine_ -= skipped;
  QString line;
  for (index_ = 0; !failed_ && Ahead(0); ++index_) {
    line = std::move(ahead_.front());
    ahead_.pop_front();
    --confirmed_;
    if (progress_) {
      progress_->SetProgress(int(std::min<qsizetype>(index_, std::numeric_limits<int>::max())));
      // Often enough for Esc and a window that keeps painting, seldom enough to cost
      // nothing beside the reading.
      if ((index_ & 1023) == 1023) {
        progress_->ProcessEvents();
        if (EscapePressed) {
          stopped_ = true;
          break;
        }
      }
    }
    ReadLine(line);
  }
  if (!failed_) EndOfText();
  if (progress_) progress_->Finish();
  // Nothing of the source is kept once the run is over.
  line_.clear();
  ahead_.clear();
  pull_ = nullptr;
  return !failed_;
}

// --- lines -------------------------------------------------------------------------

void TPBNReader::ReadLine(const QString& raw) {
  line_ = raw;
  int start = 0;
  bool continuation = false;  // the rest of a line behind a closed brace comment
  for (;;) {
    // The rest is read as a line of its own, in place: copying it for each of many
    // brace comments on one line would make that line quadratic.
    const QStringView text = QStringView(line_).mid(start);
    const bool blank = IsBlankPBNLine(text);
    if (continuation && blank) return;
    const int lead = LeadingBytesEnd(text);
    const bool bracket = lead < text.size() && text.at(lead) == QLatin1Char('[');
    if (IsTableState(state_) && (blank || bracket)) TableEnd();
    if (state_ == stTagContinued && (blank || bracket)) AbandonPendingTag();
    if (!continuation) {
      if (state_ != stBrace && blank) {
        if (contentFlag_) GameEnd();
        return;
      }
      // Unlike a plain "%" line's neighbours, "%" lines never clear the flag: a game
      // whose last line is a "%" comment still ends at the blank line after it.
      if (!blank && text.at(0) != QLatin1Char('%')) contentFlag_ = true;
    }
    if (state_ != stBrace) {
      start += lead;
    } else if (line_.isEmpty()) {
      line_ = QStringLiteral(" ");
    }
    lineStart_ = start;
    start = ReadPositions(start);
    if (start < 0) return;
    continuation = true;
  }
}

// Reads line_ from `start`. Returns the position of the text behind a closing "}"
// that is to be read as a line of its own, or -1.
int TPBNReader::ReadPositions(int start) {
  int pos = start;
  while (pos < line_.size() && !failed_) {
    const QChar c = line_.at(pos);
    if (c == QLatin1Char('[')) {
      if (state_ == pbnAuction)
        AuctionEnd(false);
      else if (state_ == pbnPlay)
        PlayEnd(false);
    }
    if (state_ == stBrace) {
      // Looked for before "%": a "}" on a "%" line inside braces still closes them.
      const int close = line_.indexOf(QLatin1Char('}'), pos);
      if (close < 0) {
        comments_.append(line_.mid(pos));
        return -1;
      }
      comments_.append(line_.mid(pos, close - pos + 1));
      state_ = savedState_;
      return close + 1;
    }
    if (pos == start) {
      const QStringView here = QStringView(line_).mid(pos);
      if (here.size() > 10 && here.startsWith(QLatin1String("<pre>% PBN"))) {
        pos += 5;
        continue;
      }
      if (here == QLatin1String("</pre>")) return -1;
    }
    if (c == QLatin1Char('%') || c == QLatin1Char(';')) {
      comments_.append(line_.mid(pos));
      return -1;
    }
    if (c == QLatin1Char('{')) {
      const int close = line_.indexOf(QLatin1Char('}'), pos + 1);
      if (close >= 0) {
        comments_.append(line_.mid(pos, close - pos + 1));
        return close + 1;
      }
      OpenBraceComment(line_.mid(pos));
      return -1;
    }
    switch (state_) {
      case stTags: pos = TagLine(pos); break;
      case stTagContinued: pos = ContinueTag(pos); break;
      case pbnAuction: AuctionLine(line_.mid(pos)); return -1;
      case pbnPlay: PlayLine(line_.mid(pos)); return -1;
      case pbnOptimumPlayTable: OptimumPlayRow(line_.mid(pos)); return -1;
      case pbnOptimumResultTable: OptimumResultRow(line_.mid(pos)); return -1;
      default:
        if (pos < line_.size()) section_.append(line_.mid(pos));
        return -1;
    }
  }
  return -1;
}

// A "{" without its "}" on the line. Its comment runs on over the following lines,
// unless no later line holds a "}": then a stray "{" would swallow the rest of the
// file, so the comment ends with its line and the reading goes on.
void TPBNReader::OpenBraceComment(const QString& text) {
  comments_.append(text);
  if (lastBraceLine_ > index_) {
    savedState_ = state_;
    state_ = stBrace;
  } else {
    Report(MissingBrace());
  }
}

// --- tags ----------------------------------------------------------------------------

int TPBNReader::TagLine(int pos) {
  const int n = line_.size();
  // Blanks between and after tag pairs are layout, not errors.
  while (pos < n && line_.at(pos).unicode() <= 0x20) ++pos;
  if (pos >= n) return n;
  const QChar c = line_.at(pos);
  if (c == QLatin1Char('%') || c == QLatin1Char(';') || c == QLatin1Char('{')) return pos;
  const int open = line_.indexOf(QLatin1Char('['), pos);
  if (open < 0) {
    if (!QStringView(line_).mid(lineStart_).startsWith(QLatin1Char('*'))) Report(UnknownLine());
    return n;
  }
  int end = n;
  ReadTag(line_, open, &end);
  return end;
}

void TPBNReader::ReadTag(const QString& text, int open, int* end) {
  const TagPairScan scan = ScanTagPair(text, open);
  switch (scan.outcome) {
    case TagPairScan::Ok:
      *end = scan.end;
      TagPair(scan.name, scan.value);
      return;
    case TagPairScan::NotClosed:
      pendingTag_ = text.mid(open);
      pendingLine_ = index_;
      state_ = stTagContinued;
      return;
    case TagPairScan::MissingQuote:
      Report(MissingQuote());
      cutLine_ = index_;
      break;
    case TagPairScan::NoSpace: Report(NoSpace()); break;
    case TagPairScan::IllegalKey: Report(IllegalKey()); break;
    case TagPairScan::NoBlank: Report(UnknownLine()); break;
  }
  state_ = stTags;
}

// A tag whose "]" is on a later line: the pieces are joined up to the first "]".
int TPBNReader::ContinueTag(int pos) {
  const int close = line_.indexOf(QLatin1Char(']'), pos);
  if (close < 0) {
    pendingTag_ += line_.mid(pos);
    return line_.size();
  }
  pendingTag_ += line_.mid(pos, close - pos + 1);
  const QString joined = pendingTag_;
  pendingTag_.clear();
  state_ = stTags;
  int end = 0;
  ReadTag(joined, 0, &end);
  if (state_ == stTagContinued) {
    // Still not closed after its quotes: nothing more can make it a tag.
    pendingTag_.clear();
    state_ = stTags;
    Report(UnknownLine());
  }
  return close + 1;
}

// A blank line or the next tag came before the pending tag's "]".
void TPBNReader::AbandonPendingTag() {
  Report(UnknownLine(), pendingTag_, pendingLine_);
  cutLine_ = pendingLine_;
  pendingTag_.clear();
  state_ = stTags;
}

void TPBNReader::TagPair(QString name, QString value) {
  tagPairRead_ = true;
  // Blanks around the value of one of the fifteen main tags are no part of it (the
  // writer leaves them out).
  if (IsMainTag(name)) value = value.trimmed();
  if (value.isEmpty()) return;
  if (name.startsWith(QLatin1String("Note"))) {
    const int colon = value.indexOf(QLatin1Char(':'));
    QString number = colon < 0 ? QStringLiteral("99") : value.left(colon).trimmed();
    // Exports pad note numbers to two digits ("01:"): "01" and "1" are the same note.
    while (number.size() > 1 && number.front() == u'0') number.remove(0, 1);
    if (colon >= 0) value = value.mid(colon + 1);
    name = (afterPlay_ ? QStringLiteral("PlayNote") : QStringLiteral("Note")) + number;
    playNotesRead_ = playNotesRead_ || afterPlay_;
  }
  if (RefusesInheritance(name)) {
    if (value.startsWith(QLatin1Char('#'))) {
      Report(NoInheritance());
      return;
    }
  } else {
    value = Inherit(name, value);
  }
  if (name == QLatin1String("Board")) boardText_ = value;
  ConvertTag(name, value);

  PBNSection kind = SectionKindOf(name);
  if ((kind == pbnAuction || kind >= pbnPlayTimeTable) && SplitCommaText(value).size() > 2)
    kind = pbnNoSection;
  FlushComments();
  key_ = name;
  if (kind == pbnNoSection) {
    Store(name, value);
    return;
  }
  state_ = kind;
  if (kind == pbnPlay) afterPlay_ = true;
  if (kind == pbnOptimumPlayTable) expectedRows_ = 4 * cardsOfPlay_;
  if (kind == pbnOptimumResultTable) expectedRows_ = 21;
  // A play has 53 entries and more: room for them at once, not grown step by step.
  section_.clear();
  section_.reserve(kind == pbnPlay ? 64 : 16);
  section_.append(value);
}

QString TPBNReader::Inherit(const QString& name, const QString& value) {
  if (value == QLatin1String("#")) {
    const auto found = inheritance_.find(name);
    return found == inheritance_.end() ? QString() : found->second.value;
  }
  const bool lasting = value.size() > 2 && value.startsWith(QLatin1String("##"));
  const QString own = lasting ? value.mid(2) : value;
  Inherited& entry = inheritance_[name];
  if (entry.name.isEmpty()) entry.name = name;
  entry.value = own;
  entry.lasting = lasting;
  return own;
}

// The conversions of a tag's name and value that do not depend on its place in the
// game; inherited tags replayed at a game's start go through them as well.
void TPBNReader::ConvertTag(QString& name, QString& value) {
  // Table is the number of the table the game was played at ("11"), not a room: read as
  // one it would come back from a save as "Closed".
  if (name == QLatin1String("Room")) value = RoomValue(value);
  name = NormalizeTagName(name);
  if (IsScoreTagName(name)) {
    bool ok = true;
    value = ConvertScoreValue(name, value, &ok);
    if (!ok) Report(BadScore());
  } else if (name == QLatin1String("Contract")) {
    bool illegal = false;
    value = ConvertContractValue(value, &illegal);
    if (illegal) Report(BadContract());
  } else if (name == QLatin1String("OptimumResult") && value.startsWith(QLatin1String("0P"))) {
    // A passed par as exports write it ("0Pass"): the par is a pass.
    value.remove(0, 1);
  }
}

void TPBNReader::Store(const QString& name, const QString& value) {
  EnsureGame();
  if (name == QLatin1String("DoubleDummyTricks") || name == QLatin1String("OptimumContract")) return;
  if (!db_.SetTag(gameID_, name, record_, value) || db_.WriteFailed()) failed_ = true;
}

// A game exists from its first stored value on: only then does it take its number's
// defaults and inherited tags. So comment lines or garbage between games make no
// empty games.
void TPBNReader::EnsureGame() {
  if (gameStarted_) return;
  gameStarted_ = true;
  Store(QStringLiteral("Scoring"), QStringLiteral("IMP"));
  Store(QStringLiteral("Score"), QStringLiteral("?"));
  for (const auto& [id, entry] : inheritance_) {
    if (!entry.lasting) continue;
    QString name = entry.name;
    QString value = entry.value;
    ConvertTag(name, value);
    Store(name, value);
  }
}

void TPBNReader::FlushComments() {
  if (comments_.isEmpty()) return;
  EnsureGame();
  Store(QLatin1Char('_') + key_, PBNCommaText(comments_));
  if (key_ == QLatin1String("Play")) playCommentsRead_ = true;
  flushedKey_ = key_;
  flushedComments_ = comments_;
  comments_.clear();
}

void TPBNReader::StoreNags() {
  if (gameNags_.isEmpty()) return;
  QStringList texts;
  for (int nag : std::as_const(gameNags_)) texts.append(ZeroPadded(nag, 2));
  texts.sort();
  texts.removeDuplicates();
  gameNags_.clear();
  Store(QStringLiteral("NAGs"), PBNCommaText(texts));
}

// --- sections ------------------------------------------------------------------------

// The text of an auction or play line without its comments, which go to the comment
// lines. A brace comment not closed on the line runs on over the next lines; a ";"
// outside braces comments out the rest of the line, as the standard allows anywhere.
QString TPBNReader::ReadableText(const QString& text) {
  if (!text.contains(QLatin1Char('{')) && !text.contains(QLatin1Char(';'))) return text;
  QString out;
  int pos = 0;
  for (;;) {
    int open = pos;
    while (open < text.size() && text.at(open) != QLatin1Char('{') && text.at(open) != QLatin1Char(';'))
      ++open;
    // The text around a comment stays apart: "1S{x}2H" holds two calls.
    out += text.mid(pos, open - pos);
    if (open >= text.size()) break;
    out += QLatin1Char(' ');
    if (text.at(open) == QLatin1Char(';')) {
      comments_.append(text.mid(open));
      break;
    }
    const int close = text.indexOf(QLatin1Char('}'), open + 1);
    if (close < 0) {
      OpenBraceComment(text.mid(open));
      break;
    }
    comments_.append(text.mid(open, close - open + 1));
    pos = close + 1;
  }
  return out;
}

void TPBNReader::AuctionLine(const QString& text) {
  const QString readable = Capitals(ReadableText(text));
  // The tokens as read (views into readable); a text of their own only for those that
  // annotations are joined to.
  QVarLengthArray<QStringView, 16> views;
  QVarLengthArray<QString, 16> tokens;
  QVarLengthArray<bool, 16> joined;
  for (const QStringView t : TokenViews(readable)) {
    const QChar c = t.at(0);
    const bool annotation =
        c == QLatin1Char('!') || c == QLatin1Char('$') || c == QLatin1Char('=') || c == QLatin1Char('?');
    if (!annotation) {
      views.append(t);
      tokens.append(QString());
      joined.append(false);
    } else if (!tokens.isEmpty()) {
      if (!joined.last()) tokens.last() = views.last().toString();
      tokens.last() += t;
      joined.last() = true;
    } else if (section_.size() > 1) {
      // An annotation opening a line belongs to the last call of the lines before.
      QList<int> nags;
      section_.last() = AnnotatedCall(section_.last() + t.toString(), &nags);
      gameNags_.append(nags);
    }
  }
  for (qsizetype k = 0; k < tokens.size(); ++k) {
    // A plain call is stored as it is read, as the one text of that call.
    const QString* call = joined.at(k) ? nullptr : SharedCall(views.at(k));
    if (call) {
      section_.append(*call);
      continue;
    }
    QString t = joined.at(k) ? tokens.at(k) : views.at(k).toString();
    if (joined.at(k)) t.replace(QLatin1String("=$1"), QLatin1String("=$0"));
    t = NormalizeCall(t);
    if (t.startsWith(QLatin1Char('-'))) {
      section_ = QStringList{SeatLetter(NextSeat(SeatFromText(section_.first())))};
      continue;
    }
    QList<int> nags;
    section_.append(AnnotatedCall(t, &nags));
    gameNags_.append(nags);
  }
  if (state_ != stBrace && AuctionComplete(section_)) AuctionEnd(false);
}

// At a tag line the auction is completed with passes. At the end of its game an
// incomplete auction keeps its calls and ends with "*", the mark of an auction that
// goes no further, rather than being dropped.
void TPBNReader::AuctionEnd(bool atGameEnd) {
  if (atGameEnd) {
    if (!AuctionComplete(section_)) section_.append(QStringLiteral("*"));
  } else {
    while (!AuctionComplete(section_)) section_.append(QStringLiteral("Pass"));
  }
  Store(key_, PBNCommaText(section_));
  if (state_ != stBrace) state_ = stTags;
  section_.clear();
}

void TPBNReader::PlayLine(const QString& text) {
  const int commentsBefore = int(comments_.size());
  const QString readable = Capitals(ReadableText(text));
  int added = 0;
  for (const QStringView t : TokenViews(readable)) {
    const QChar c = t.at(0);
    // Note references and irregularity marks ("^R" revoke) are not kept.
    if (c == QLatin1Char('=') || c == QLatin1Char('^')) continue;
    // A suffix or NAG written apart ("SK ! $14") is the card's annotation, as if
    // written on it; a card cannot begin with these.
    if ((c == QLatin1Char('!') || c == QLatin1Char('?') || c == QLatin1Char('$')) && section_.size() > 1) {
      section_.last() += t;
      continue;
    }
    const QString* card = SharedCard(t);
    section_.append(card ? *card : t.toString());
    ++added;
  }
  if (state_ == stBrace) return;
  // A line of nothing but comments neither adds cards nor ends the play.
  if (added == 0 && comments_.size() > commentsBefore) return;
  if (PlayComplete(false)) PlayEnd(false);
}

bool TPBNReader::PlayComplete(bool atGameEnd) {
  if (atGameEnd || section_.size() <= 1 || section_.size() - 1 >= 52) return true;
  if (section_.last().startsWith(QLatin1Char('*'))) return true;
  const QString* next = Ahead(0);
  return !next || IsBlankPBNLine(*next);
}

// However the section ends, a play of fewer than 49 cards without its closing "*" is
// stored with one, and a longer one without: the form the writer gives it, so that a
// file and its export store the same play.
void TPBNReader::PlayEnd(bool) {
  const qsizetype entries = section_.size() - 1;
  if (entries == 0) {
    cardlessLeader_ = section_.first();
    state_ = stTags;
    section_.clear();
    return;
  }
  if (entries < 49 && !section_.last().startsWith(QLatin1Char('*'))) section_.append(QStringLiteral("*"));
  for (int k = 1; k < section_.size(); ++k) {
    if (!IsPlayEntry(section_.at(k))) {
      Report(PlayCard());
      section_ = QStringList{section_.first(), QStringLiteral("*")};
      break;
    }
  }
  Store(key_, PBNCommaText(section_));
  cardsOfPlay_ = PlayCardCount(section_);
  state_ = stTags;
  section_.clear();
}

void TPBNReader::OptimumPlayRow(const QString& text) {
  section_.append(text);
  if (section_.size() == expectedRows_ + 1) {
    Store(key_, PBNCommaText(section_));
    state_ = stTags;
    section_.clear();
  }
}

void TPBNReader::OptimumResultRow(const QString& text) {
  int seat = 0, strain = 0, tricks = 0;
  if (!ParseOptimumRow(text, &seat, &strain, &tricks)) {
    Report(OptimumRow());
    state_ = stTags;
    section_.clear();
    return;
  }
  section_.append(text);
  if (section_.size() < expectedRows_) return;
  // Entries that no row names are unknown ("-"), not a value of an earlier game.
  TDDTable table;
  for (auto& row : table) row.fill(-1);
  for (int k = 1; k < section_.size(); ++k) {
    ParseOptimumRow(section_.at(k), &seat, &strain, &tricks);
    if (strain >= 0) table[seat][strain] = tricks;
  }
  record_.DDTable = table;
  Store(key_, PackDDTable(table));
  state_ = stTags;
  section_.clear();
}

void TPBNReader::TableEnd() {
  QString value;
  for (const QString& row : std::as_const(section_)) value += row + kCRLF;
  Store(key_, value);
  state_ = stTags;
  section_.clear();
}

// Sections still open when their game or the text ends keep what was read.
void TPBNReader::CloseOpenSections(bool atGameEnd) {
  if (state_ == stBrace) state_ = savedState_;
  if (state_ == stTagContinued) AbandonPendingTag();
  if (state_ == pbnAuction) AuctionEnd(true);
  if (state_ == pbnPlay) PlayEnd(atGameEnd);
  if (IsTableState(state_)) TableEnd();
  state_ = stTags;
}

// --- games ---------------------------------------------------------------------------

void TPBNReader::GameEnd() {
  CloseOpenSections(true);
  if (!gameStarted_) {
    // Nothing of a game was read: its comments belong to the game that follows.
    StartGame(false);
    return;
  }
  StoreNags();
  FlushComments();
  if (!cardlessLeader_.isEmpty() && (playNotesRead_ || playCommentsRead_))
    Store(QStringLiteral("Play"), cardlessLeader_);
  if (TakeBoardOrLeaveOut()) {
    // The next game takes its number: the games of a file stay numbered 1, 2, 3 ...
    --gameNumber_;
    prevID_.clear();
    StartGame(true);
    return;
  }
  prevID_ = gameID_;
  prevKey_ = key_;
  prevFlushedKey_ = flushedKey_;
  prevFlushedComments_ = flushedComments_;
  StartGame(true);
}

void TPBNReader::StartGame(bool nextNumber) {
  state_ = stTags;
  section_.clear();
  cardsOfPlay_ = 0;
  expectedRows_ = 0;
  afterPlay_ = false;
  cardlessLeader_.clear();
  playNotesRead_ = false;
  playCommentsRead_ = false;
  contentFlag_ = false;
  gameNags_.clear();
  flushedKey_.clear();
  flushedComments_.clear();
  if (nextNumber) {
    ++gameNumber_;
    gameID_ = QString::number(gameNumber_);
    gameStarted_ = false;
  }
  key_ = QStringLiteral("HEADER");
}

void TPBNReader::EndOfText() {
  CloseOpenSections(false);
  if (DropGameCutBeforeItsDeal()) {
    if (!db_.Commit()) failed_ = true;
    return;
  }
  if (!gameStarted_ && !comments_.isEmpty() && !prevID_.isEmpty()) {
    // Comments after the last game are that game's, behind its last tag.
    QStringList items = prevFlushedKey_ == prevKey_ ? prevFlushedComments_ : QStringList();
    items += comments_;
    comments_.clear();
    if (!db_.SetTag(prevID_, QLatin1Char('_') + prevKey_, record_, PBNCommaText(items))) failed_ = true;
  }
  // A text without a single tag pair (an export of no games has its header lines) holds
  // no game: its comments make none. Comments around a tag pair that stored nothing
  // still make the game that keeps them.
  if (gameStarted_ || (tagPairRead_ && !comments_.isEmpty())) {
    StoreNags();
    FlushComments();
  }
  if (gameStarted_) TakeBoardOrLeaveOut();
  if (!db_.BufferedID.isEmpty() && !db_.WriteGame(db_.BufferedID, record_, true)) failed_ = true;
  if (!db_.Commit()) failed_ = true;
}

bool TPBNReader::DropGameCutBeforeItsDeal() {
  // A file cut off in its last game (a copy or a download that stopped) ends in a tag
  // line without its closing quote or bracket. When the deal had not been read by then
  // the game is nothing but its first tags: kept, it would be a game without a deal
  // that every later step (double-dummy tables, statistics) reports again.
  const qsizetype lastLine = index_ - 1;
  if (stopped_ || !gameStarted_ || cutLine_ != lastLine || lastErrorLine_ != lastLine ||
      lastErrorIndex_ != errors_.size() - 1 ||
      db_.BufferedID != gameID_ || !NoValue(record_.Tags[tpDeal]))
    return false;
  QString lineText = errors_.takeLast().section(kCRLF, 4, 4);
  Report(Tr("texts.sb_pbncutgame"), lineText, lastLine);
  if (!LeaveOutGame()) failed_ = true;
  return true;
}

bool TPBNReader::TakeBoardOrLeaveOut() {
  if (db_.BufferedID != gameID_) return false;
  // A championship's file gives Board, Dealer, Vulnerable and Deal once per board, at
  // its first table; the board's other tables give only their own players, auction,
  // play and result. Read on their own they would be games without a deal, which
  // every later step (tables, statistics, the deal shown) takes for broken.
  static constexpr std::array<int, 4> kBoardTags = {tpBoard, tpDealer, tpVulnerable, tpDeal};
  QString* tags = record_.Tags.data();
  if (NoValue(tags[tpDeal]) && !NoValue(boardBefore_[3]) &&
      (NoValue(tags[tpBoard]) || tags[tpBoard] == boardBefore_[0])) {
    for (size_t k = 0; k < kBoardTags.size(); ++k)
      if (NoValue(tags[kBoardTags[k]])) tags[kBoardTags[k]] = boardBefore_[k];
  }
  for (size_t k = 0; k < kBoardTags.size(); ++k) boardBefore_[k] = tags[kBoardTags[k]];
  if (!NoValue(tags[tpDeal]) || KeepGamesWithoutDeal) {
    ++gamesKept_;
    if (!headerLeftOut_.isEmpty()) {
      // The file's header comments came with a game left out: they stay the file's.
      const QString own = db_.ReadData(gameID_, QStringLiteral("_HEADER"), QString());
      const QString header = own.isEmpty() ? headerLeftOut_ : headerLeftOut_ + QLatin1Char(',') + own;
      headerLeftOut_.clear();
      if (!db_.WriteData(gameID_, QStringLiteral("_HEADER"), header)) failed_ = true;
    }
    return false;
  }
  boardsWithoutDeal_ << (NoValue(tags[tpBoard]) ? QStringLiteral("?") : tags[tpBoard]);
  if (!LeaveOutGame()) failed_ = true;
  return true;
}

bool TPBNReader::LeaveOutGame() {
  if (gamesKept_ == 0 && headerLeftOut_.isEmpty())
    headerLeftOut_ = db_.ReadData(gameID_, QStringLiteral("_HEADER"), QString());
  db_.Changed = false;
  db_.BufferedID.clear();
  for (int k = tpEvent; k <= tpPlay; ++k) record_.Tags[k].clear();
  for (int k = tpRoom; k <= tpDDLead; ++k) record_.Tags[k] = QStringLiteral("?");
  // Notes and comments of the game were written as they came.
  SqlQuery remove(db_.Connection);
  return remove.Prepare(QStringLiteral("DELETE FROM Data WHERE ID=?1")) && remove.BindID(1, gameID_) &&
         remove.Exec();
}

// --- problems ------------------------------------------------------------------------

void TPBNReader::Report(const QString& message) { Report(message, line_.mid(lineStart_), index_); }

void TPBNReader::Report(const QString& message, const QString& lineText, qsizetype lineIndex) {
  // The line as one short line of text: a binary file read as PBN has lines of
  // thousands of bytes that are no text.
  errors_.append(errorFileName_ + kCRLF + kCRLF + Tr("texts.sb_board") + QLatin1Char(' ') + boardText_ + kCRLF +
                 message + kCRLF + QuotedFileText(lineText, 1) + kCRLF + Tr("texts.pbn_lookline").arg(lineIndex + 1));
  lastErrorLine_ = lineIndex;
  lastErrorIndex_ = errors_.size() - 1;
}

// One message however many lines a file has that cannot be read: a box per line would
// have the user close one after the other (a generator's trailer lines, for example).
QString TPBNReader::ProblemsMessage() const {
  const QString header = errorFileName_ + kCRLF + kCRLF;
  QStringList parts;
  // Games left out of a file that kept none are said by the finding that it holds no
  // deal; else in one line, before the problems of single lines.
  if (!boardsWithoutDeal_.isEmpty() && gamesKept_ > 0)
    parts << Tr("texts.pbn_nodealgames").arg(boardsWithoutDeal_.size()).arg(FirstOfList(boardsWithoutDeal_, 20));
  for (qsizetype k = 0; k < errors_.size() && k < MaxProblemsShown; ++k) {
    const QString& error = errors_.at(k);
    parts << (error.startsWith(header) ? error.mid(header.size()) : error);
  }
  if (errors_.size() > MaxProblemsShown) parts << Tr("texts.pbn_andmore").arg(errors_.size() - MaxProblemsShown);
  return parts.isEmpty() ? QString() : header + parts.join(kCRLF + kCRLF);
}

namespace {

void ReportRun(const TPBNReader& reader, TBDB& DealFile) {
  DealFile.CheckDeclarers();
  const QString problems = reader.ProblemsMessage();
  if (!problems.isEmpty()) Feedback().Information(problems);
}

}  // namespace

void ImportPBN(QStringList& Lines, TFillRecord& Record, TBDB& DealFile, PBNImportProgress* Progress) {
  TPBNReader reader(Record, DealFile, Progress);
  reader.Run(Lines);
  ReportRun(reader, DealFile);
}

bool ImportPBNFile(const QString& FileName, TFillRecord& Record, TBDB& DealFile,
                   PBNImportProgress* Progress) {
  TSourceLines::Survey survey;
  TSourceLines source;
  QString error;
  if (!TSourceLines::SurveyFile(FileName, survey, error) || !source.Open(FileName, error)) return false;
  TPBNReader reader(Record, DealFile, Progress);
  reader.RunSource(source, survey.Lines, survey.LastBraceLine);
  ReportRun(reader, DealFile);
  return source.Error().isEmpty();
}
