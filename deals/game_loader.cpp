// Loading one row of table Game into the game record: tags, deal and seats,
// auction, contract, hand evaluation, double-dummy table and par, play and
// score; and the record's operations on the recorded play.
//
// The record is reused for every game. Wherever this file leaves a field
// alone on some path, the reason is that no caller shows it on that path;
// everything that reaches the screen or a file is set for every game, also
// for a game whose deal is not valid.
#include "core/bids.h"
#include "core/cards.h"
#include "core/play_state.h"
#include "core/scoring.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/trick.h"
#include "core/user_feedback.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/seat.h"
#include "deals/sqlite_db.h"

#include <algorithm>
#include <cmath>

namespace {

// The stored Result is the declarer's trick count; any other text (a
// missing result, "?") gives no count at all, which is not the same as 0.
bool ResultKnown(const QString& result) {
  bool ok = false;
  const int tricks = DotInt(result, &ok);
  return ok && tricks >= 0 && tricks <= 13;
}

bool IsContract(int code) { return BidLevel(code) > 0; }

const QString kGameSQL = QStringLiteral("SELECT * FROM Game WHERE ID=?1");
// A left join: a game that has no Player row yet (the table is being rebuilt,
// or deals were appended after it was built) still loads.
const QString kGamePlayerSQL =
    QStringLiteral("SELECT * FROM Game LEFT JOIN Player ON Player.IDNo = Game.ID WHERE Game.ID=?1");

bool OpenOnID(SqlQuery& query, const QString& sql, const QString& id) {
  query.Close();
  if (query.Prepare(sql) && query.BindID(1, id) && query.Open()) return true;
  query.Close();
  return false;
}

// Evaluates the record's hands (none when the deal is not valid) on a seat of
// its own: loading fills the record only. Putting the game on the seats of the
// table is the caller's step (LoadSeatsFromGame), so a report or an export that
// loads games never changes the hands on screen.
void EvaluateHands(TFillRecord& game) {
  TSeat seat(0);
  for (int p = 0; p < 4; ++p) {
    for (int s = 0; s < 4; ++s) {
      TSuitData& suit = seat.Suits[size_t(s)];
      suit.Cards = game.DealValid ? game.CardMasks[size_t(p)][size_t(s)] : 0;
      suit.SmallToDeal = 0;
      suit.VoidMark = false;
    }
    seat.EvaluateHand();
    game.ShownPoints[size_t(p)] = int32_t(std::nearbyint(seat.ShownPoints));
    game.ZarPoints[size_t(p)] = seat.ZarPoints;
  }
}

// The fields a shown or exported game is drawn from, set to "nothing known"
// for a game that is not loaded in full (no row, no valid deal). Without this
// such a game would be shown, printed or classified with the auction, play,
// table, par, score table and result of the game loaded before it.
void ForgetDerivedFields(TFillRecord& game) {
  game.AuctionCalls.clear();
  game.PlayItems.clear();
  for (auto& trick : game.PlayTable) trick.fill(QStringLiteral("-"));
  game.ClearDDTable();
  game.ParContractText.clear();
  game.ParContractCode = BidPass;
  game.ParTricks = 0;
  game.ParScore = 0;
  game.ContractCode = game.PlayContractCode = BidNoBid;
  game.TrumpStrain = game.Strain = NT;
  game.Level = 0;
  game.DoubledState = 0;
  game.ScoreNSValue = 0;
  game.IMPValue = 0;
  game.PercentNS = 0;
  game.ResultText = QStringLiteral("-");
  game.HasScoreTable = false;
  game.BoardScoreRows.clear();
  game.ColumnTitles.Clear();
  FixedScoreRow = -1;
  FixedScoreColumn = -1;
}

// The tag fields from Tags, as ReadTags copies them.
void TagsToFields(TFillRecord& g) {
  const tGameRecord& t = g.Tags;
  g.ID = t[tpID];
  g.IDNumber = DotInt(g.ID);
  g.Event = t[tpEvent];
  g.Site = t[tpSite];
  g.Date = t[tpDate];
  g.Board = t[tpBoard];
  g.North = t[tpNorth];
  g.East = t[tpEast];
  g.South = t[tpSouth];
  g.West = t[tpWest];
  g.Dealer = t[tpDealer];
  g.Vulnerable = t[tpVulnerable];
  g.VulCode = uint8_t(TextToVul(g.Vulnerable));
  g.Deal = t[tpDeal];
  g.Scoring = t[tpScoring];
  g.Declarer = t[tpDeclarer];
  g.Contract = t[tpContract];
  g.Result = t[tpResult];
  g.TricksMade = DotInt(g.Result);
  g.Auction = t[tpAuction];
  g.Play = t[tpPlay];
  g.Room = t[tpRoom];
  g.OptimumResult = t[tpOptResult];
  g.OptimumScore = t[tpOptScore];
  g.Score = t[tpScore];
  g.ScoreIMP = t[tpScoreIMP];
  g.ScoreMP = t[tpScoreMP];
  g.ScorePercentage = t[tpScorePct];
  g.OptimumResultTable = t[tpOptTable];
  g.Lead = t[tpDDLead];
  g.Names = {g.North, g.East, g.South, g.West};
}

// The declarer of the contract each side makes double-dummy, the higher of
// the two; on equal contracts the first of the two seats from the dealer on.
uint8_t DoubleDummyDeclarer(const TFillRecord& g) {
  const uint8_t dealer = g.DealerSeat & 3;
  const uint8_t other = uint8_t(NextSeat(dealer));
  BidCode best[2] = {BidPass, BidPass};
  uint8_t seat[2] = {dealer, other};
  const uint8_t first[2] = {dealer, other};
  for (int side = 0; side < 2; ++side)
    for (int strain = club; strain <= NT; ++strain) {
      uint8_t bestSeat = first[side];
      const int tricks = g.SideDDTricks(first[side], uint8_t(strain), bestSeat);
      const BidCode code = MakeBid(tricks - 6, strain, 0);
      if (code >= best[side]) {
        best[side] = code;
        seat[side] = bestSeat;
      }
    }
  if (best[0] != best[1]) return best[0] > best[1] ? seat[0] : seat[1];
  for (int d = 0; d < 4; ++d) {
    const uint8_t s = uint8_t((dealer + d) & 3);
    if (s == seat[0] || s == seat[1]) return s;
  }
  return dealer;
}

}  // namespace

// ---------------------------------------------------------------------------
// The deal database's part of loading.

bool TBDB::LoadGame(const QString& AID, TFillRecord& ARecord, bool AGameOnly) {
  if (AGameOnly) {
    // The Data rows of the game loaded before would otherwise lend this game
    // their traveller (its contract, result, names and score).
    ARecord.DataValues.clear();
  } else {
    LoadDataRows(AID, ARecord.DataValues);
    ARecord.ReadScoreTables();
    // Left open on the row for the caller.
    OpenOnID(WorkQuery, kGameSQL, AID);
  }
  return ARecord.ReadGame(AID, GameQuery);
}

// ---------------------------------------------------------------------------
// Reading the row.

bool TFillRecord::ReadGame(const QString& ID, SqlQuery& Query) {
  ScoreComputed = false;
  bool opened = false;
  if (UsePlayerTable) opened = OpenOnID(Query, kGamePlayerSQL, ID);
  // A file whose Player table has gone still shows its games.
  if (!opened) OpenOnID(Query, kGameSQL, ID);
  FillFromRow(Query);
  return ScoreComputed;
}

void TFillRecord::ReadTags(SqlQuery& Query) {
  for (int k = tpID; k <= tpDDLead; ++k) Tags[size_t(k)] = Query.LongText(TagNames[size_t(k)]);
  if (!Tags[tpID].isEmpty()) TagsToFields(*this);
}

void TFillRecord::FillFromRow(SqlQuery& Query) {
  if (Query.Eof()) {
    // No such game: nothing of the game before may pass for it.
    DealValid = false;
    Tags = {};
    for (int k = tpEvent; k <= tpDDLead; ++k) Tags[size_t(k)] = QStringLiteral("?");
    TagsToFields(*this);
    ClearHands();
    ForgetDerivedFields(*this);
    EvaluateHands(*this);
    return;
  }
  ReadTags(Query);
  DealValid = CheckDeal();
  if (!DealValid) {
    ClearHands();
    ForgetDerivedFields(*this);
    EvaluateHands(*this);
    return;
  }

  // The auction is read as bytes (LongText): whatever its length or content the
  // whole text arrives. It comes with the row, so that reading a game compiles no
  // second statement: loops over every game of a file would pay for it each time.
  Auction = Query.LongText(Query.ColumnIndex(QStringLiteral("Auction")));
  if (NoValue(Auction))
    AuctionCalls.clear();
  else
    AuctionCalls = SplitDelimitedText(Auction, QChar(','));
  Tags[tpAuction] = Auction;
  if (AuctionCalls.size() == 2 && AuctionCalls[1].isEmpty()) AuctionCalls.clear();

  // Score tables of the event.
  HasScoreTable = false;
  ReadHTMLScoreRow();
  ReadBoardScores();

  if (NoValue(Board)) Board = ID;
  if (NoValue(Scoring)) Scoring = QStringLiteral("IMP");

  // A deal text starts with the dealer's letter when no Dealer tag names one.
  DealerSeat = uint8_t(NoValue(Dealer) ? SeatFromText(Deal) : SeatFromText(Dealer));

  // The double-dummy declarer reads this game's table, which must be in
  // place before it (reading it after would use the table of the game before).
  if (OptimumResultTable.size() == DDTableTextLength)
    ParseDDTable();
  else
    ClearDDTable();
  DeclarerSeat = NoValue(Declarer) ? DoubleDummyDeclarer(*this) : uint8_t(SeatFromText(Declarer));

  // A lead recorded without the play becomes the first card of the play. The
  // Lead column may also hold the lead's double-dummy class ("0", "1", "2",
  // "-1"), which is no card.
  if (NoValue(Play) && Lead.size() > 1 && TextToCard(Lead) != 0) {
    Play = SeatLetter(SeatAfter(DeclarerSeat)) + QLatin1Char(',') + Lead;
    Lead.clear();
  }

  // Contract. An empty text is no contract: read as a call it would be a pass
  // and show the game as passed out.
  Contract.replace(QStringLiteral("NT"), QStringLiteral("N"));
  Tags[tpContract] = Contract;
  ContractCode = NoValue(Contract) ? BidNoBid : TextToBid(Contract);
  PlayContractCode = ContractCode;
  PlayDeclarer = DeclarerSeat;
  TrumpStrain = uint8_t(BidStrain(PlayContractCode));
  Strain = uint8_t(BidStrain(ContractCode));
  Level = uint8_t(BidLevel(ContractCode));

  EvaluateHands(*this);
  ReadDDTable();
  ParsePlay();
  DoubledState = ::DoubledState(ContractCode);

  // A missing score is worked out from contract and result. Without a result
  // (or a contract) there is nothing to score: the game keeps its missing
  // score rather than getting, and storing, that of a contract with no tricks.
  int32_t score = ScoreNS(Score);
  if (score == 0 && ContractCode != BidPass && IsContract(ContractCode) && ResultKnown(Result)) {
    score = NSContractScore(ContractCode, THand(DeclarerSeat), TricksMade,
                            IsVulnerable(TVul(VulCode), DeclarerSeat));
    ScoreComputed = true;
    Score = QString::number(score);
  }
  ScoreNSValue = score;

  ClosedRoom = Room != QStringLiteral("Open");
  ResultTextOf(ContractCode, ResultText);
  IMPValue = ScoreFloat(ScoreIMP);
  MPScoring = IsMPScoring();
  if (!MPScoring) {
    // The percentage of a matchpoint game loaded before is no result of this one.
    PercentNS = 0;
    return;
  }
  PercentNS = NoValue(ScorePercentage) ? PercentValue(ScoreMP) : PercentValue(ScorePercentage);
}

// ---------------------------------------------------------------------------
// Double-dummy table and par.

void TFillRecord::ReadDDTable() {
  if (OptimumResultTable.size() == DDTableTextLength) {
    ParseDDTable();
  } else {
    ClearDDTable();
    OptimumResultTable.clear();
  }
  if (OptimumResult.size() < 4) {
    ParContractText.clear();
    ParDeclarer = DealerSeat;
    OptimumResult.clear();
    OptimumScore.clear();
    ParContractCode = BidPass;
    return;
  }
  const QString& par = OptimumResult;
  const bool passed = par[0] == QLatin1Char('p') || par[0] == QLatin1Char('P');
  ParContractText = passed ? par : par.left(1) + QLatin1Char('!') + par.mid(1);
  ParContractCode = TextToBid(par.left(3));
  ParTricks = BidLevel(ParContractCode) + 6;
  ParScore = ScoreNS(OptimumScore);
  // A passed par has no declarer to read ("pass" would read as "s").
  ParDeclarer = DealerSeat;
  if (passed) return;

  QString rest;
  if (!par.contains(QLatin1Char('X'))) {
    rest = par.mid(3);
    const int plus = int(rest.indexOf(QLatin1Char('+')));
    if (plus >= 0) {
      // Overtricks past the thirteenth trick are no count a deal allows: read as
      // no number (made exactly), they also cannot overflow the sum.
      ParTricks += DotIntInRange(rest.mid(plus), 0, 13 - ParTricks);
      rest.truncate(plus);
    }
  } else {
    rest = par.mid(4);
    const int minus = int(rest.indexOf(QLatin1Char('-')));
    if (minus >= 0) {
      const QString down = rest.mid(minus);
      bool ok = false;
      ParTricks += DotIntInRange(down, -ParTricks, 0, &ok);
      if (!ok) {
        // No count of undertricks: ten down, as for a text that is no number.
        ParTricks -= 10;
        // A number, but more undertricks than the contract has tricks (of any size,
        // also past int): the text is in error.
        const QString digits = down.trimmed().mid(1);
        const bool number = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(),
                                                             [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (number) Feedback().Information(Tr("texts.sb_error").arg(QuotedFileText(OptimumResult)));
      }
      rest.truncate(minus);
    }
    // Without "-n" the doubled contract is taken as made exactly: reading the
    // seat letters as a number would put it ten tricks down.
  }
  rest = rest.trimmed().toUpper();
  if (rest.size() == 1 && StartsWithSeatLetter(rest)) {
    ParDeclarer = uint8_t(SeatFromText(rest));
  } else if (rest.size() == 2 && StartsWithSeatLetter(rest) && StartsWithSeatLetter(rest.mid(1))) {
    const uint8_t a = uint8_t(SeatFromText(rest));
    const uint8_t b = uint8_t(SeatFromText(rest.mid(1)));
    if (ShownPoints[b] > ShownPoints[a]) {
      ParDeclarer = b;
    } else if (ShownPoints[b] < ShownPoints[a]) {
      ParDeclarer = a;
    } else {
      const int strain = BidStrain(ParContractCode);
      ParDeclarer = strain < NT && CardCounts[a][size_t(strain)] < CardCounts[b][size_t(strain)] ? b : a;
    }
  }
  // Anything else names no seat: the par declarer stays the dealer.
}

// ---------------------------------------------------------------------------
// Auction and contract.

void TFillRecord::ContractFromAuction(uint8_t& AContractCode, QString& ContractText) {
  DoubledState = 0;
  AContractCode = BidPass;
  std::array<std::array<bool, 5>, 4> named{};
  DeclarerSeat = DealerSeat & 3;
  uint8_t seat = DealerSeat & 3;
  for (int i = 1; i < AuctionCalls.size(); ++i) {
    const BidCode code = TextToBid(AuctionCalls[i]);
    if (code == BidNoBid) continue;  // a note or a mark, no call: nobody's turn passes
    if (code == BidRedouble || code == BidDouble) {
      ++DoubledState;
    } else if (code != BidPass) {
      AContractCode = code;
      DoubledState = 0;
      const int strain = BidStrain(code);
      const uint8_t partner = uint8_t(Partner(seat));
      if (named[partner][size_t(strain)]) {
        DeclarerSeat = partner;
      } else {
        DeclarerSeat = seat;
        named[seat][size_t(strain)] = true;
      }
    }
    seat = uint8_t(NextSeat(seat));
  }
  Declarer = SeatLetter(DeclarerSeat);
  // A double with no contract bid before it doubles nothing.
  if (IsContract(AContractCode) && AContractCode <= BidHighest) {
    if (DoubledState == 1) AContractCode = uint8_t(AContractCode + 36);
    if (DoubledState == 2) AContractCode = uint8_t(AContractCode + 72);
  }
  ContractText = ContractToText(AContractCode);
}

void TFillRecord::NormalizeAuction() {
  if (!AuctionCalls.isEmpty() && !StartsWithSeatLetter(AuctionCalls[0]))
    Feedback().Information(
        Tr("texts.sb_invaliddealer").arg(QuotedFileText(AuctionCalls.join(QLatin1Char('\n')), 4)));
  QStringList calls;
  for (int i = 0; i < AuctionCalls.size(); ++i) {
    const QString& call = AuctionCalls[i];
    if (call.isEmpty()) continue;
    if (call == QStringLiteral("P")) {
      calls << QStringLiteral("Pass");
    } else if (call.startsWith(QLatin1Char('D'))) {
      calls << QLatin1Char('X') + call.mid(1);
    } else if (call == QStringLiteral("*") && i == AuctionCalls.size() - 1) {
      calls << QStringLiteral("Pass") << QStringLiteral("Pass") << QStringLiteral("Pass");
    } else {
      calls << call;
    }
  }
  Auction = calls.join(QLatin1Char('\n'));
  AuctionCalls = SplitDelimitedText(Auction, QChar(','));
}

// ---------------------------------------------------------------------------
// Display result.

void TFillRecord::ResultTextOf(uint8_t AContractCode, QString& Text) {
  if (AContractCode == BidPass) {
    Text = QStringLiteral("Pass out");
    return;
  }
  if (NoValue(Score) || !IsContract(AContractCode)) {
    Text = QStringLiteral("-");
    return;
  }
  Text = ContractToText(AContractCode);
  Text.insert(1, QLatin1Char('!'));
  if (Text.size() > 3) {
    const int t = int(Text.indexOf(QLatin1Char('T')));
    if (t >= 0) Text.remove(t, 1);
  }
  if (Score == QStringLiteral("0")) return;
  Text += QLatin1Char(' ') + SeatLetter(DeclarerSeat);
  // Without a result there is no count of tricks: "-10" would be made up.
  if (!ResultKnown(Result)) return;
  const int d = TricksMade - (BidLevel(AContractCode) + 6);
  if (d > 0)
    Text += QStringLiteral(" +") + QString::number(d);
  else if (d < 0)
    Text += QLatin1Char(' ') + QString::number(d);
  else
    Text += QStringLiteral(" =");
}

// ---------------------------------------------------------------------------
// The recorded play.

void TFillRecord::ParsePlay() {
  for (auto& trick : PlayTable) trick.fill(QStringLiteral("-"));
  PlayItems.clear();
  if (NoValue(Play)) return;
  QString text = Play;
  text.remove(QLatin1Char('='));
  PlayItems = SplitDelimitedText(text, QChar(','));
  if (PlayItems.isEmpty()) return;
  const int leader = SeatFromText(PlayItems[0]);
  const int cards = std::min(int(PlayItems.size()) - 1, 52);
  for (int k = 0; k < cards; ++k) {
    const QString item = PlayItems[k + 1].left(2);
    // An empty item (a comma at the end) is no card.
    PlayTable[size_t(k / 4)][size_t((leader + k % 4) & 3)] = item.isEmpty() ? QStringLiteral("-") : item;
  }
}

bool TFillRecord::CheckPlay(QString& BadCard, bool UseRecordMasks) {
  const int trumps = BidStrain(PlayContractCode);
  uint8_t leader = uint8_t(SeatAfter(DeclarerSeat));
  std::array<int32_t, 4> seen{};  // cards met so far, by suit
  TTrick trick;
  for (int t = 0; t < 13; ++t) {
    TrickLeaders[size_t(t)] = leader;
    trick.Start(leader);
    bool led = false;
    for (int i = 0; i < 4; ++i) {
      const uint8_t s = uint8_t((leader + i) & 3);
      const QString text = PlayTable[size_t(t)][s].toUpper();
      if (text == QStringLiteral("-") || text == QStringLiteral("*")) continue;
      BadCard = text;
      const CardCode card = TextToCard(text);
      if (card == 0) return false;
      const int suit = CardSuit(card);
      const int32_t bit = card & ~3;
      bool held = false;
      if (UseRecordMasks || !Seats[s])
        held = (CardMasks[s][size_t(suit)] & bit) != 0;
      else
        held = Seats[s]->Suits[size_t(suit)].HasCard(uint8_t(CardRank(card)));
      // The same card played twice would be taken from the hand twice when the
      // play is replayed.
      if (!held || (seen[size_t(suit)] & bit) != 0) return false;
      seen[size_t(suit)] |= bit;
      // The first card of the trick leads, also when the leader's own card is
      // not recorded.
      trick.Add(card, s, !led, trumps);
      led = true;
    }
    // A trick without a recorded card leaves its leader to lead the next.
    TrickWinners[size_t(t)] = trick.WinningSeat;
    leader = trick.WinningSeat;
  }
  return true;
}

bool TFillRecord::FollowsRecordedPlay() const {
  const int played = std::clamp(int(CardsPlayed), 0, 52);
  for (int k = 0; k < played; ++k) {
    const TPlayedCard& c = PlayHistory[size_t(k)];
    if (CardToSuitRankText(c.Card) != PlayTable[size_t(k / 4)][c.Seat & 3]) return false;
  }
  return true;
}

void TFillRecord::PlayFromHistory() {
  std::array<QString, 52> places;
  places.fill(QStringLiteral("*"));
  const int first = PlayHistory[0].Seat & 3;
  for (int k = 0; k < 52; ++k) {
    const TPlayedCard& c = PlayHistory[size_t(k)];
    const QString text = CardToText(c.Card);
    // Entries past the last card played keep the seat of an earlier play; as
    // "no card" they would overwrite a card of their trick.
    if (text.size() < 2) continue;
    const int place = (k / 4) * 4 + ((c.Seat - first) & 3);
    places[size_t(place)] = QString(text[1]) + text[0];
  }
  PlayItems.clear();
  PlayItems << SeatLetter(SeatAfter(DeclarerSeat));
  for (const QString& place : places) {
    PlayItems << place;
    if (place == QStringLiteral("*")) break;
  }
  Play = PlayItems.join(QLatin1Char(','));
}
