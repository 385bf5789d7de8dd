/*
 * Turns the results service's pages into games of a deal file. ImportACBLLive fetches the page
 * first, then the board page of each recap row that has no hand-viewer link. It then writes
 * everything through WriteResultsGames into a work file beside the target. TResultsWriter keeps
 * one TFillRecord and the ID of the last game for all rows, so its calls run in a fixed order:
 * Begin, then Recap, HandRecords or Single, then Finish, which writes the still-buffered last game
 * and commits. ImportHandViewerLink either hands a link's LIN text to the LIN reader or builds the
 * tags itself, with ArrangeViewerPlay and ScoreOf supplying the play layout and the result.
 */
#include "sources/results_import.h"

#include "core/bids.h"
#include "core/comma_list.h"
#include "core/scoring.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/web_fetch.h"
#include "core/whole_file.h"
#include "deals/game_record.h"
#include "deals/lin_import.h"
#include "deals/open_deal_file.h"
#include "deals/results_link.h"
#include "sources/hand_viewer_link.h"
#include "sources/online_addresses.h"
#include "sources/results_page.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// The seat whose hand in Deal ("N:AKQ.JT9.8765.432 ...") holds Card ("HA"); -1 when none.
int CardOwner(const QString& Deal, const QString& Card) {
  // The first character of Deal names the seat of the first hand, and the later hands follow
  // clockwise. Only the first two characters of Card are read, as suit and rank. For example, with
  // Deal "N:AKQ.JT9.8765.432 ..." and Card "SA", suit 0 of hand 0 is "AKQ", which contains 'A', so
  // the result is (first + 0) % 4, the seat named by "N".
  if (Deal.size() < 2 || Card.size() < 2) return -1;
  const THand first = SeatFromText(Deal.left(1));
  const QStringList hands = Deal.mid(2).split(u' ', Qt::SkipEmptyParts);
  const qsizetype suit = QStringLiteral("SHDC").indexOf(Card[0].toUpper());
  if (suit < 0) return -1;
  const QChar rank = Card[1].toUpper();
  for (qsizetype h = 0; h < hands.size() && h < 4; ++h) {
    const QStringList suits = hands[h].split(u'.');
    if (suit < suits.size() && suits[suit].toUpper().contains(rank)) return int((first + h) % 4);
  }
  return -1;
}

// The tricks and North-South score of a viewer game, as far as they can be known.
struct TViewerScore {
  bool Known = false;
  int32_t Tricks = 0;
  int32_t NSScore = 0;
};

TViewerScore ScoreOf(const TViewerGame& game, const TFillRecord& record, const int32_t* nsScore) {
  TViewerScore score;
  // Declarer and vulnerability are worked out up front, but a passed-out board returns before
  // using them: it is known, with 0 tricks and a score of 0.
  const bool passed = record.ContractCode == BidPass;
  const THand declarer = THand(record.DeclarerSeat & 3);
  const bool vulnerable = IsVulnerable(TVul(record.VulCode), declarer);
  if (passed) {
    score.Known = true;
    return score;
  }
  // A record with no contract, which is not a pass, leaves the score unknown.
  if (BidLevel(record.ContractCode) == 0) return score;
  if (game.Claim >= 0) {
    score.Known = true;
    // A claim decides the result; it is clamped to 0..13 before the contract score is worked out.
    score.Tricks = std::clamp(game.Claim, 0, 13);
    score.NSScore = NSContractScore(record.ContractCode, declarer, score.Tricks, vulnerable);
    return score;
  }
  int32_t ns = 0;
  if (nsScore) {
    ns = *nsScore;
  } else {
    // A pasted address without a claim: its closing comment's score, when it has
    // one, stands for North-South's ("Score: -100").
    bool ok = false;
    ns = game.ScoreText.trimmed().toInt(&ok);
    if (!ok) return score;
  }
  score.Known = true;
  score.NSScore = ns;
  // Here the tricks are worked back from the North-South score, so a score that no trick count
  // fits gives whatever TricksFromScore returns.
  score.Tricks = TricksFromScore(declarer, ns, record.ContractCode, game.BoardNumber);
  return score;
}

}  // namespace

QStringList ArrangeViewerPlay(const QString& Deal, const QString& Leader, const QStringList& Cards) {
  // The leader's letter is always the first item, even when there are no cards.
  QStringList items{Leader};
  if (Cards.isEmpty()) return items;
  std::array<std::array<QString, 4>, 13> grid;
  for (auto& trick : grid) trick.fill(QStringLiteral("-"));
  int lastTrick = -1;
  // Card i belongs to trick i / 4, and only the first 52 cards are read. A card whose owner cannot
  // be found goes into West's column. For example, with 6 cards, tricks 0 and 1 are filled,
  // lastTrick is 1, and trick 1 keeps "-" in the seats that did not play.
  for (qsizetype i = 0; i < Cards.size() && i < 52; ++i) {
    const int trick = int(i / 4);
    int owner = CardOwner(Deal, Cards[i]);
    if (owner < 0) owner = West;
    grid[size_t(trick)][size_t(owner)] = Cards[i];
    lastTrick = trick;
  }
  const int leader = SeatFromText(Leader);
  // Each trick is listed from the leader's seat clockwise, whoever actually played first to it.
  for (int t = 0; t <= lastTrick; ++t)
    for (int s = 0; s < 4; ++s) items << grid[size_t(t)][size_t((leader + s) % 4)];
  return items;
}

int ImportHandViewerLink(TBDB& AFile, TFillRecord& ARecord, const QString& GameID, const QString& Text,
                         const int32_t* NSScore, const QString& ImportDate, QStringList& Problems) {
  // A link cell's raw text ends its address with the attribute's closing quote,
  // which would otherwise end up as the last card or LIN field.
  QString text = Text;
  // Cutting at the first '>' after the first character drops the rest of the link cell. The quotes
  // left before it are then removed.
  if (const qsizetype gt = text.indexOf(u'>', 1); gt > 0) {
    text.truncate(gt);
    while (text.endsWith(u'"') || text.endsWith(u'\'')) text.chop(1);
  }
  const TViewerGame game = ReadHandViewerLink(text);
  Problems << game.Problems;
  if (!game.Valid) {
    Problems << Tr("texts.sb_invalidurl");
    return 0;
  }
  if (!game.LINText.isEmpty()) {
    // The LIN reader numbers its game after the file's highest ID, which is this
    // game's own once every game before it is written.
    if (!AFile.BeginImport(ARecord)) return 0;
    const TLinImportResult lin = ImportLIN(QStringList{game.LINText}, AFile, ImportDate, ARecord);
    Problems << lin.Problems;
    if (!AFile.BeginImport(ARecord)) return 0;
    // Anything other than exactly one game under the expected ID is undone: every ID from FirstID
    // to LastID that the reader wrote is deleted, so no stray games remain.
    if (lin.Games != 1 || lin.FirstID != GameID) {
      if (lin.Games > 0) {
        QStringList ids;
        for (int id = lin.FirstID.toInt(); id <= lin.LastID.toInt(); ++id) ids << QString::number(id);
        AFile.DeleteGames(ids);
      }
      Problems << Tr("texts.ri_nosinglegame").arg(GameID);
      return 0;
    }
    // The caller's tags go on top of the game the LIN reader wrote.
    AFile.LoadGame(GameID, ARecord, true);
    AFile.BufferedID = GameID;
    AFile.Changed = true;
    return 1;
  }

  const auto tag = [&](const char* name, const QString& value) {
    AFile.SetTag(GameID, QLatin1String(name), ARecord, value);
  };
  static const std::array<const char*, 4> seatTags{"North", "East", "South", "West"};
  for (size_t s = 0; s < 4; ++s)
    if (!game.Names[s].isEmpty()) tag(seatTags[s], game.Names[s]);
  if (!game.Board.isEmpty()) tag("Board", game.Board);
  ARecord.Dealer = game.Dealer;
  ARecord.DealerSeat = uint8_t(SeatFromText(game.Dealer));
  if (!game.Dealer.isEmpty()) tag("Dealer", game.Dealer);
  // A link without vulnerability is recorded as "None", so the Vulnerable tag is never empty.
  ARecord.Vulnerable = game.Vulnerable.isEmpty() ? QStringLiteral("None") : game.Vulnerable;
  ARecord.VulCode = uint8_t(TextToVul(ARecord.Vulnerable));
  tag("Vulnerable", ARecord.Vulnerable);

  // The contract is reset first, so a link with one call or none leaves no contract from a
  // previous game in the shared record.
  ARecord.ContractCode = BidNoBid;
  ARecord.Contract.clear();
  if (game.AuctionCalls.size() > 1) {
    ARecord.AuctionCalls = game.AuctionCalls;
    ARecord.NormalizeAuction();
    uint8_t code = BidNoBid;
    QString contract;
    ARecord.ContractFromAuction(code, contract);
    ARecord.ContractCode = code;
    ARecord.Contract = contract;
    ARecord.Declarer = SeatLetter(ARecord.DeclarerSeat);
    ARecord.Auction = CommaText(ARecord.AuctionCalls);
    tag("Auction", ARecord.Auction);
    tag("Declarer", ARecord.Declarer);
    // Notes keep their index, so note n is written as Note{n+1} even when earlier ones are
    // skipped. Empty notes and "?" notes are not written.
    for (qsizetype n = 0; n < game.AuctionNotes.size(); ++n)
      if (!game.AuctionNotes[n].isEmpty() && game.AuctionNotes[n] != u"?")
        AFile.WriteData(GameID, QStringLiteral("Note%1").arg(n + 1), game.AuctionNotes[n]);
  }
  const QString deal = game.Deal();
  ARecord.Deal = deal;
  tag("Deal", deal);

  QStringList play;
  if (!game.PlayCards.isEmpty() && BidLevel(ARecord.ContractCode) > 0) {
    // The opening lead comes from the seat after the declarer. The viewer's leader mark is added
    // to that seat's letter.
    const QString leader = SeatLetter((ARecord.DeclarerSeat + 1) % 4) + game.PlayLeaderMark;
    play = ArrangeViewerPlay(deal, leader, game.PlayCards);
    for (qsizetype n = 0; n < game.PlayNotes.size(); ++n)
      if (!game.PlayNotes[n].isEmpty() && game.PlayNotes[n] != u"?")
        AFile.WriteData(GameID, QStringLiteral("PlayNote%1").arg(n + 1), game.PlayNotes[n]);
  }
  ARecord.PlayItems = play;

  tag("Site", QStringLiteral("Online"));
  tag("Scoring", QStringLiteral("MP"));
  tag("Contract", ARecord.Contract);
  // A play list holding only the leader's letter, or nothing at all, is written as "?".
  tag("Play", play.size() > 1 ? CommaText(play) : QStringLiteral("?"));
  tag("Room", QStringLiteral("Open"));
  const TViewerScore score = ScoreOf(game, ARecord, NSScore);
  if (score.Known) {
    ARecord.TricksMade = score.Tricks;
    ARecord.ScoreNSValue = score.NSScore;
    tag("Result", QString::number(score.Tricks));
    tag("Score", QStringLiteral("NS ") + QString::number(score.NSScore));
  } else {
    tag("Result", QStringLiteral("?"));
    tag("Score", QStringLiteral("?"));
  }
  return 1;
}

namespace {

struct TFetched {
  bool Ok = false;
  bool Aborted = false;
  QString Text, Reason;
};

TFetched Fetch(const QString& url) {
  TWebFetchLimits limits;
  // Only the connect timeout is set here; the overall limit is the shared default. The body is
  // decoded as UTF-8 only when the fetch succeeded.
  limits.ConnectTimeoutMs = 5000;
  limits.TotalTimeoutMs = DefaultWebFetchTotalTimeoutMs();
  const TWebFetchResult r = FetchURL(url, limits);
  TFetched f;
  f.Ok = r.Ok;
  f.Aborted = r.Aborted;
  f.Reason = r.Reason;
  if (r.Ok) f.Text = QString::fromUtf8(r.Body);
  return f;
}

// Read when the message is made, so that it follows the language in force.
QString NoWebFileText() { return Tr("texts.sb_nowebfile"); }

// All games share record_, and last_ is the ID of the last game touched. Finish uses it to write
// the game that is still buffered.
class TResultsWriter {
 public:
  TResultsWriter(TBridgeINI& db, QStringList& problems, const QString& date, const QString& base)
      : db_(db), problems_(problems), date_(date), base_(base) {}

  bool Begin() { return db_.BeginImport(record_); }
  void Tag(const QString& id, const char* name, const QString& value) {
    db_.SetTag(id, QLatin1String(name), record_, value);
  }
  // Boards must hold an entry for each row without a viewer link, at the same index. Such a row
  // whose board page was not found still gets the recap's tags below, but no deal.
  void Recap(const TResultsPage& page, const std::vector<TRecapBoard>& boards) {
    for (size_t i = 0; i < page.Rows.size(); ++i) {
      const TRecapRow& row = page.Rows[i];
      const QString& id = row.ID;
      if (!row.ViewerLink.isEmpty()) {
        ImportHandViewerLink(db_, record_, id, row.ViewerLink, &row.ScoreNS, page.Date, problems_);
        // A LIN record often stops before the play's end: the row's score says what
        // was made.
        if (!ReadHandViewerLink(row.ViewerLink).LINText.isEmpty())
          Tag(id, "Result",
              QString::number(TricksFromScore(SeatFromText(row.Declarer), row.ScoreNS,
                                              TextToBid(row.Contract), row.Board)));
      } else if (boards[i].Found) {
        // For a board page, the tricks come from the row's score. Play is left empty because the
        // page gives no play.
        const TBoardPage& board = boards[i].Page;
        const int code = TextToBid(row.Contract);
        const THand declarer = SeatFromText(row.Declarer);
        const int32_t tricks = TricksFromScore(declarer, row.ScoreNS, code, row.Board);
        Tag(id, "Play", QString());
        Tag(id, "Room", QStringLiteral("Open"));
        Tag(id, "Result", QString::number(tricks));
        Tag(id, "Dealer", board.Dealer);
        Tag(id, "Vulnerable", board.Vulnerable);
        Tag(id, "Deal", board.Deal);
      }
      // A hand-viewer game keeps the players it names; the recap's names fill the
      // seats it leaves empty.
      static const std::array<const char*, 4> seatTags{"North", "East", "South", "West"};
      static const std::array<int, 4> seatKeys{tpNorth, tpEast, tpSouth, tpWest};
      // A viewer-link game keeps its own player names. The recap's names fill only the seats it
      // left without a value, and rows without a link take all four.
      for (size_t s = 0; s < 4; ++s)
        if (row.ViewerLink.isEmpty() || NoValue(record_.Tags[size_t(seatKeys[s])]))
          Tag(id, seatTags[s], row.Players[s]);
      Tag(id, "Event", page.Event);
      Tag(id, "Date", page.Date);
      Tag(id, "Board", QString::number(row.Board));
      Tag(id, "Contract", row.Contract);
      Tag(id, "Declarer", row.Declarer);
      Tag(id, "Score", page.PairDirection + u' ' + row.Score);
      Tag(id, "Scoring", QStringLiteral("MP"));
      Tag(id, "ScoreMP", page.PairDirection + u' ' + row.MatchPoints);
      Tag(id, "ScorePercentage", page.PairDirection + u' ' + row.Percentage);
      // A Link entry is written only when a board address can be built from the base and the row's
      // path.
      const QString link = ResultsLink(base_, row.BoardPath);
      if (!link.isEmpty()) db_.WriteData(id, QStringLiteral("Link"), link);
    }
    last_ = page.Rows.empty() ? QString() : page.Rows.back().ID;
  }
  void HandRecords(const TResultsPage& page) {
    for (size_t i = 0; i < page.Boards.size(); ++i) {
      const QString& id = page.Boards[i].ID;
      Tag(id, "Event", page.Event);
      Tag(id, "Site", QStringLiteral("ACBL Live"));
      Tag(id, "Date", page.Date);
      Tag(id, "Scoring", QStringLiteral("MP"));
      // Dealers, vulnerabilities and deals are read by board index, and a board beyond the end of
      // a list gets an empty tag.
      Tag(id, "Dealer", i < page.Dealers.size() ? page.Dealers[i] : QString());
      Tag(id, "Vulnerable", i < page.Vulnerabilities.size() ? page.Vulnerabilities[i] : QString());
      Tag(id, "Board", QString::number(page.Boards[i].Board));
      static const std::array<const char*, 4> seatTags{"North", "East", "South", "West"};
      // The seat tags take the seat names from TrSeatNames, not players.
      for (size_t s = 0; s < 4; ++s) Tag(id, seatTags[s], TrSeatNames[s]);
      Tag(id, "Contract", QString());
      Tag(id, "Result", QString());
      Tag(id, "Deal", i < page.Deals.size() ? page.Deals[i] : QString());
    }
    last_ = page.Boards.empty() ? QString() : page.Boards.back().ID;
  }
  bool Single(const QString& url) {
    // A single game always goes under ID "1". No score is passed, so its result comes from the
    // claim or the closing comment. The import date then replaces the Date tag.
    if (ImportHandViewerLink(db_, record_, QStringLiteral("1"), url, nullptr, date_, problems_) != 1)
      return false;
    Tag(QStringLiteral("1"), "Date", date_);
    last_ = QStringLiteral("1");
    return true;
  }
  bool Finish() {
    // The last game is written only if it is still the buffered one. A failure in an earlier
    // write, or in the commit, still fails the whole run.
    if (!last_.isEmpty() && db_.BufferedID == last_ && !db_.WriteGame(last_, record_, true)) return false;
    return !db_.WriteFailed() && db_.Commit();
  }

 private:
  TBridgeINI& db_;
  QStringList& problems_;
  QString date_;
  QString base_;  // the service's address, the host of the board links
  TFillRecord record_;
  QString last_;
};

}  // namespace

bool WriteResultsGames(TBridgeINI& db, TResultsMode Mode, const TResultsPage& Page,
                       const std::vector<TRecapBoard>& Boards, const QString& URL, const QString& ServiceBase,
                       const QString& ImportDate, TResultsImport& Result) {
  TResultsWriter writer(db, Result.Problems, ImportDate, ServiceBase);
  // If Begin fails, no games are written and the message falls back to the invalid-address text
  // unless one is already set.
  bool read = writer.Begin();
  if (read) {
    if (Mode == TResultsMode::Recap)
      writer.Recap(Page, Boards);
    else if (Mode == TResultsMode::HandRecords)
      writer.HandRecords(Page);
    else
      read = writer.Single(URL);
  }
  const bool ok = read && writer.Finish();
  if (!read && Result.Message.isEmpty()) Result.Message = Tr("texts.sb_invalidurl");
  // Any failure rolls back everything written in this run, and the game count is then reported as
  // 0.
  if (!ok) db.Rollback();
  Result.Games = ok ? db.CountRows(QStringLiteral("Game")) : 0;
  return ok;
}

TResultsImport ImportACBLLive(TResultsMode Mode, const QString& URL, const QString& Target,
                              const QString& ServiceBase, const QString& ImportDate) {
  TResultsImport result;
  TResultsPage page;
  std::vector<TRecapBoard> boards;
  const auto failFetch = [&](const TFetched& f, const QString& url) {
    result.Aborted = f.Aborted;
    result.Message = f.Aborted ? f.Reason : CannotOpenURLText(url, f.Reason);
  };
  if (Mode != TResultsMode::SingleGame) {
    const TFetched fetched = Fetch(URL);
    if (!fetched.Ok) {
      failFetch(fetched, URL);
      return result;
    }
    page = Mode == TResultsMode::Recap ? ReadRecapPage(fetched.Text) : ReadHandRecordsPage(fetched.Text);
    // A status of 0 means the page was read. A status of 1 or 3 has its own message, and any other
    // status reports that no web file was found.
    switch (page.Status) {
      case 0: break;
      case 1: result.Message = Tr("texts.sb_noaccess"); return result;
      case 3: result.Message = page.Problem; return result;
      default: result.Message = NoWebFileText(); return result;
    }
    if (Mode == TResultsMode::Recap) {
      boards.resize(page.Rows.size());
      for (size_t i = 0; i < page.Rows.size(); ++i) {
        const TRecapRow& row = page.Rows[i];
        if (!row.ViewerLink.isEmpty()) continue;
        const QString address = ServicePathURL(ServiceBase, row.BoardPath);
        if (address.isEmpty()) {
          result.Problems << Tr("texts.sb_board") + QStringLiteral(" %1: ").arg(row.Board) + NoWebFileText();
          continue;
        }
        const TFetched board = Fetch(address);
        // Only a stopped fetch ends the whole import. Other failed board pages are noted as
        // problems, and their rows are still written without a deal.
        if (board.Aborted) {
          failFetch(board, address);
          return result;
        }
        if (board.Ok) boards[i].Page = ReadBoardPage(board.Text);
        boards[i].Found = board.Ok && boards[i].Page.Found;
        if (!boards[i].Found)
          result.Problems << Tr("texts.sb_board") + QStringLiteral(" %1: ").arg(row.Board) + NoWebFileText();
      }
    }
    // A hand-record page without boards is read all the same: a file without games.
  }

  QString why;
  // The games are written into a work file that takes the target's place only if the callback
  // returns true. An invalid work database or a failed write therefore leaves the target as it
  // was.
  const bool written = WriteWholeBeside(
      Target,
      [&](const QString& work) {
        TBridgeINI db(work, false);
        return db.IsValid() && WriteResultsGames(db, Mode, page, boards, URL, ServiceBase, ImportDate, result);
      },
      why);
  if (!written) {
    // A message already set while writing is kept, and the generic cannot-write text is used only
    // when there is none.
    if (result.Message.isEmpty())
      result.Message = Tr("texts.s_cannotwrite").arg(QFileInfo(Target).absoluteFilePath());
    result.Games = 0;
    return result;
  }
  result.Answer = 1;
  return result;
}
