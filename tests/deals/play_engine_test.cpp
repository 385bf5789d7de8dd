// The trick-play engine on four seats without card controls: a deal played
// card by card, the cards it must refuse, the replay of recorded plays and the
// taking back of tricks.
#include "deals/play_engine.h"

#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/play_state.h"
#include "deals/game_record.h"
#include "deals/seat.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// South declares four spades; West leads.
//   North AQ74.K95.T62.A83   East 6.T843.J53.QJ942
//   South J92.AJ62.KQ8.T76   West KT853.Q7.A974.K5
const QString kDeal = QStringLiteral("N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5");
// Each hand one suit: North spades, East hearts, South diamonds, West clubs.
const QString kOneSuitEach =
    QStringLiteral("N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432");

// Everything a refused card must leave as it was.
struct Snapshot {
  std::array<std::array<int32_t, 4>, 4> cards{}, lengths{};
  std::array<TPlayedCard, 53> history{};
  int32_t played, tricks, declarerTricks, winningCard;
  uint8_t seatToPlay, leader, winningSeat, ledSuit;

  explicit Snapshot(const TFillRecord& game) {
    for (int p = 0; p < 4; ++p)
      for (int s = 0; s < 4; ++s) {
        cards[p][s] = Seats[p]->Suits[s].Cards;
        lengths[p][s] = Seats[p]->Suits[s].Length;
      }
    history = game.PlayHistory;
    played = CardsPlayed;
    tricks = TricksDone;
    declarerTricks = DeclarerTricks;
    winningCard = WinningCard;
    seatToPlay = SeatToPlay;
    leader = TrickLeader;
    winningSeat = WinningSeat;
    ledSuit = LedSuit;
  }
  bool operator==(const Snapshot& o) const {
    auto same = [](const std::array<TPlayedCard, 53>& a, const std::array<TPlayedCard, 53>& b) {
      for (size_t k = 0; k < a.size(); ++k)
        if (a[k].Card != b[k].Card || a[k].Seat != b[k].Seat) return false;
      return true;
    };
    return cards == o.cards && lengths == o.lengths && same(history, o.history) && played == o.played &&
           tricks == o.tricks && declarerTricks == o.declarerTricks && winningCard == o.winningCard &&
           seatToPlay == o.seatToPlay && leader == o.leader && winningSeat == o.winningSeat &&
           ledSuit == o.ledSuit;
  }
};

class PlayEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int p = 0; p < 4; ++p) Seats[p] = new TSeat(uint8_t(p));
    Deal(kDeal, South, spade);
  }
  void TearDown() override {
    for (TSeat*& seat : Seats) {
      delete seat;
      seat = nullptr;
    }
    ResetPlay(North);
  }

  // Deals the record into the seats and sets up the opening lead, as the main
  // window does before play begins.
  void Deal(const QString& deal, uint8_t declarer, uint8_t strain) {
    ASSERT_TRUE(game.ParseDeal(deal));
    game.DealValid = true;
    game.DeclarerSeat = declarer;
    game.Strain = strain;
    game.PlayHistory = {};
    for (int p = 0; p < 4; ++p)
      for (int s = 0; s < 4; ++s) {
        Seats[p]->Suits[s].Cards = game.CardMasks[p][s];
        Seats[p]->Suits[s].Length = Seats[p]->Suits[s].CardCount();
      }
    for (TSeat* seat : Seats) seat->DealCards(strain);
    ResetPlay(SeatAfter(declarer));
  }
  static void ResetPlay(uint8_t leader) {
    SeatToPlay = TrickLeader = leader;
    CardsPlayed = TricksDone = DeclarerTricks = 0;
    TrickPosition = 1;
    CurrentCard = 0;
  }
  // One card of interactive play: the place in the trick first, then the card.
  bool Play(const char* card) {
    SelectSeatToPlay();
    CurrentCard = TextToCard(QString::fromLatin1(card));
    return PlayCard(game);
  }
  void PlayAll(std::initializer_list<const char*> cards) {
    for (const char* c : cards) ASSERT_TRUE(Play(c)) << c;
  }
  // The recorded play as PBN writes it: the leader, then the cards of each
  // trick in seat order from the opening leader.
  void Record(const QString& play) {
    game.Play = play;
    game.ParsePlay();
  }

  TFillRecord game;
};

TEST_F(PlayEngine, ATrickWonByDummyCountsForDeclarerAndDummyLeads) {
  PlayAll({"HQ", "HK", "H3", "H2"});
  EXPECT_EQ(DeclarerTricks, 1);
  EXPECT_EQ(TricksDone, 1);
  EXPECT_EQ(TrickLeader, North);
  EXPECT_EQ(SeatToPlay, North);
  EXPECT_EQ(LastSeat, South);
  EXPECT_FALSE(Seats[North]->Suits[heart].HasCard(13));
  EXPECT_EQ(Seats[North]->Suits[heart].Length, 2);
  EXPECT_EQ(game.PlayHistory[1].Card, MakeCard(13, heart));
  EXPECT_EQ(game.PlayHistory[1].Seat, North);

  // A trick the defence wins leaves the count alone and gives them the lead.
  PlayAll({"S4", "S6", "SJ", "SK"});
  EXPECT_EQ(DeclarerTricks, 1);
  EXPECT_EQ(SeatToPlay, West);
  EXPECT_EQ(TricksDone, 2);
}

TEST_F(PlayEngine, RefusesCardsTheSeatToPlayDoesNotHold) {
  PlayAll({"HQ", "HK", "H3", "H2", "S4"});
  struct Case {
    const char* id;
    CardCode card;
  } cases[] = {
      {"no card", 0},
      {"a card of another seat", MakeCard(14, spade)},  // North's, East to play
      {"a card already on the table", MakeCard(4, spade)},
      {"a card played in an earlier trick", MakeCard(3, heart)},
      {"a code with two ranks", MakeCard(6, spade) | MakeCard(5, spade)},
      {"a code with no rank", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const Snapshot before(game);
    SelectSeatToPlay();
    CurrentCard = c.card;
    EXPECT_FALSE(PlayCard(game));
    EXPECT_TRUE(Snapshot(game) == before);
  }
  // The same card from the seat that holds it still plays.
  EXPECT_TRUE(Play("S6"));
}

TEST_F(PlayEngine, OnlyCardsThatFollowSuitArePlayable) {
  PlayAll({"HQ", "HK", "H3", "H2", "C3"});  // North leads a club; East holds five
  SelectSeatToPlay();
  TSeat& east = *Seats[East];
  EXPECT_TRUE(IsPlayableCard(east, MakeCard(12, club)));
  EXPECT_FALSE(IsPlayableCard(east, MakeCard(6, spade)));  // a revoke
  EXPECT_FALSE(IsPlayableCard(east, MakeCard(14, club)));  // North's
  PlayAll({"C2", "C6"});
  // West is void in nothing yet; after the king of clubs goes, a later club lead
  // lets West discard.
  SelectSeatToPlay();
  EXPECT_TRUE(IsPlayableCard(*Seats[West], MakeCard(13, club)));
  EXPECT_FALSE(IsPlayableCard(*Seats[West], MakeCard(14, diamond)));
  Seats[West]->Suits[club].Cards = 0;
  Seats[West]->Suits[club].Length = 0;
  EXPECT_TRUE(IsPlayableCard(*Seats[West], MakeCard(14, diamond)));
  // On lead every held card may be played.
  CardsPlayed = 8;
  SelectSeatToPlay();
  EXPECT_TRUE(IsPlayableCard(*Seats[West], MakeCard(13, spade)));
}

TEST_F(PlayEngine, TheLastCardRecordsTheWinnerOfTheLastTrick) {
  Deal(kOneSuitEach, South, spade);  // West leads clubs, North ruffs every trick
  for (int t = 0; t < 13; ++t) {
    const QChar rank = QLatin1Char("AKQJT98765432"[t]);
    const QString cards[4] = {QStringLiteral("S") + rank, QStringLiteral("H") + rank,
                              QStringLiteral("D") + rank, QStringLiteral("C") + rank};
    for (int i = 0; i < 4; ++i) {
      const int seat = (SeatToPlay)&3;
      ASSERT_TRUE(Play(qPrintable(cards[seat]))) << t << " " << i;
    }
  }
  EXPECT_EQ(CardsPlayed, 52);
  EXPECT_EQ(TricksDone, 13);
  EXPECT_EQ(DeclarerTricks, 13);
  EXPECT_EQ(game.PlayHistory[52].Seat, North);
  // Nothing is left to play.
  CurrentCard = MakeCard(2, spade);
  EXPECT_FALSE(PlayCard(game));
}

TEST_F(PlayEngine, UndoTakesBackTheTrickInProgressThenTheLastCompleteOne) {
  PlayAll({"HQ", "HK", "H3", "H2", "S4", "S6", "SJ", "SK", "DA", "D2", "D3", "D8", "H7", "H9", "HT", "HA"});
  ASSERT_EQ(DeclarerTricks, 2);
  ASSERT_EQ(SeatToPlay, South);
  PlayAll({"C6", "C5"});

  EXPECT_EQ(UndoTrick(game), 2);
  EXPECT_EQ(CardsPlayed, 16);
  EXPECT_EQ(TricksDone, 4);
  EXPECT_EQ(DeclarerTricks, 2);
  EXPECT_EQ(SeatToPlay, South);
  EXPECT_EQ(TrickLeader, South);
  EXPECT_EQ(TrickPosition, 1);
  EXPECT_TRUE(Seats[South]->Suits[club].HasCard(6));
  EXPECT_TRUE(Seats[West]->Suits[club].HasCard(5));
  EXPECT_EQ(Seats[West]->Suits[club].Length, 2);

  // At the start of a trick the fourth trick comes back, and South's trick with it.
  EXPECT_EQ(UndoTrick(game), 4);
  EXPECT_EQ(CardsPlayed, 12);
  EXPECT_EQ(TricksDone, 3);
  EXPECT_EQ(DeclarerTricks, 1);
  EXPECT_EQ(SeatToPlay, West);
  EXPECT_TRUE(Seats[South]->Suits[heart].HasCard(14));
  EXPECT_EQ(Seats[East]->Suits[heart].Length, 3);

  // The trick played again gives the same result.
  PlayAll({"H7", "H9", "HT", "HA"});
  EXPECT_EQ(DeclarerTricks, 2);
  EXPECT_EQ(SeatToPlay, South);
}

// Counts what a seat's view is told.
struct CountingObserver final : TSeatObserver {
  int dealt = 0, played = 0;
  void CardsDealt(const TSeat&) override { ++dealt; }
  void CardsPlayed(const TSeat&) override { ++played; }
};

bool PlacePlayed(const TSeat& seat, CardCode card) {
  const int place = seat.PanelOfRank(uint8_t(CardRank(card)), uint8_t(CardSuit(card)));
  return place > 0 && seat.CardPlaces[size_t(place)].Played;
}

TEST_F(PlayEngine, CardPlacesFollowPlayAndUndoAndTheViewIsTold) {
  std::array<CountingObserver, 4> views;
  for (int p = 0; p < 4; ++p) Seats[p]->Observer = &views[size_t(p)];
  PlayAll({"HQ", "HK"});
  EXPECT_TRUE(PlacePlayed(*Seats[West], MakeCard(12, heart)));
  EXPECT_TRUE(PlacePlayed(*Seats[North], MakeCard(13, heart)));
  EXPECT_FALSE(PlacePlayed(*Seats[North], MakeCard(9, heart)));
  EXPECT_EQ(views[West].played, 1);
  EXPECT_EQ(views[North].played, 1);
  EXPECT_EQ(views[East].played, 0);

  // A refused card tells nobody.
  SelectSeatToPlay();
  CurrentCard = MakeCard(13, heart);
  EXPECT_FALSE(PlayCard(game));
  EXPECT_EQ(views[East].played, 0);

  // A replay leaves places and views alone.
  Record(QStringLiteral("W HQ HK H3 H2"));
  ReplayRecordedPlay(game);
  EXPECT_EQ(views[East].played, 0);
  EXPECT_EQ(views[West].played, 1);
  EXPECT_FALSE(PlacePlayed(*Seats[East], MakeCard(3, heart)));
  EXPECT_EQ(Seats[East]->Observer, &views[East]);

  Seats[West]->TrickCard = MakeCard(12, heart);
  Seats[North]->LiftedCard = 3;
  EXPECT_EQ(UndoTrick(game), 2);
  EXPECT_FALSE(PlacePlayed(*Seats[West], MakeCard(12, heart)));
  EXPECT_FALSE(PlacePlayed(*Seats[North], MakeCard(13, heart)));
  EXPECT_EQ(views[West].played, 2);
  EXPECT_EQ(views[North].played, 2);
  EXPECT_EQ(views[South].played, 0);
  EXPECT_EQ(Seats[West]->TrickCard, 0);
  EXPECT_EQ(Seats[North]->LiftedCard, 0);
  for (TSeat* seat : Seats) seat->Observer = nullptr;
}

TEST_F(PlayEngine, UndoWithNoCardPlayedChangesNothing) {
  const Snapshot before(game);
  EXPECT_EQ(UndoTrick(game), 0);
  EXPECT_TRUE(Snapshot(game) == before);
}

TEST_F(PlayEngine, NextRecordedCardReadsOnlyReadableEntries) {
  Record(QStringLiteral("W HQ HK H3 H2 S4 - SJ * SX"));
  struct Case {
    const char* id;
    int tricksDone;
    uint8_t seat;
    CardCode card;
  } cases[] = {
      {"the lead", 0, West, MakeCard(12, heart)},
      {"a later card", 0, South, MakeCard(2, heart)},
      {"the second trick", 1, West, MakeCard(4, spade)},
      {"a card not played", 1, North, 0},    // "-"
      {"a card not recorded", 1, South, 0},  // "*"
      {"an unreadable card", 2, West, 0},    // "SX"
      {"past the record", 3, North, 0},
      {"the play is over", 13, West, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TricksDone = c.tricksDone;
    SeatToPlay = c.seat;
    EXPECT_EQ(NextRecordedCard(game), c.card);
  }
}

TEST_F(PlayEngine, ReplayFillsTheHistoryAndGivesBackThePosition) {
  // Six tricks and two cards of the seventh, then a claim.
  Record(
      QStringLiteral("W HQ HK H3 H2 SK S4 S6 SJ DA D2 D3 D8 H7 H9 HT HA D4 DT DJ DK "
                     "C5 C3 C2 C6 S3 * * S9"));
  PlayAll({"HQ"});  // the position on screen: one card played
  const Snapshot before(game);
  const std::array<int32_t, 4> trickCards = {Seats[0]->TrickCard, Seats[1]->TrickCard, Seats[2]->TrickCard,
                                             Seats[3]->TrickCard};
  ReplayRecordedPlay(game);

  EXPECT_EQ(game.PlayHistory[0].Card, MakeCard(12, heart));
  EXPECT_EQ(game.PlayHistory[4].Card, MakeCard(4, spade));  // North led the second trick
  EXPECT_EQ(game.PlayHistory[4].Seat, North);
  EXPECT_EQ(game.PlayHistory[24].Card, MakeCard(9, spade));  // South led the seventh
  EXPECT_EQ(game.PlayHistory[25].Card, MakeCard(3, spade));
  EXPECT_EQ(game.PlayHistory[25].Seat, West);
  for (int k = 26; k <= 52; ++k) EXPECT_EQ(game.PlayHistory[k].Card, 0) << k;
  // Hands and play state are as they were.
  Snapshot after(game);
  after.history = before.history;
  EXPECT_TRUE(after == before);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(Seats[p]->TrickCard, trickCards[size_t(p)]);
}

TEST_F(PlayEngine, ReplayEndsAtARecordedCardItsSeatDoesNotHold) {
  struct Case {
    const char* id;
    const char* play;
    int played;
  } cases[] = {
      {"another seat's card", "W HQ HK H3 H2 SK S4 S6 SA", 6},  // South's "SA" is North's
      {"a card played twice", "W HQ HK H3 H2 HQ S4 S6 SJ", 7},  // West's queen again
      {"recorded revokes replay as recorded", "W HQ D2 H3 H2 DA DT D3 D8 C5 C3 C2 C6", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Deal(kDeal, South, spade);
    Record(QString::fromLatin1(c.play));
    ReplayRecordedPlay(game);
    int played = 0;
    while (played < 52 && game.PlayHistory[size_t(played)].Card != 0) ++played;
    EXPECT_EQ(played, c.played);
    EXPECT_EQ(CardsPlayed, 0);
    EXPECT_EQ(Seats[West]->Suits[heart].Length, 2);
  }
}

TEST_F(PlayEngine, ReplayOfAFullPlayNamesTheLastWinner) {
  Deal(kOneSuitEach, West, 4);  // no trump, North leads spades and wins them all
  QString play = QStringLiteral("N");
  for (QChar rank : QStringLiteral("AKQJT98765432"))
    for (const char* suit : {"S", "H", "D", "C"}) play += QLatin1Char(' ') + QLatin1String(suit) + rank;
  Record(play);
  ReplayRecordedPlay(game);
  EXPECT_EQ(game.PlayHistory[51].Card, MakeCard(2, club));
  EXPECT_EQ(game.PlayHistory[52].Seat, North);
  EXPECT_EQ(game.PlayHistory[52].Card, 0);
  EXPECT_EQ(DeclarerTricks, 0);  // given back, like the rest of the state
}

}  // namespace
