// flow/counters.h — the game counters shared by the whole game, and the persisted score.
//
// V is a static holder: the game score x and the question totals of the four question tables.
// All hold 0 when the application starts and keep their values across scene loads. The score
// is also kept across runs in the persisted setting "score": every change of the score writes
// it through (add_score_point), and the application loads it into V::x at start-up so the two
// always agree, even in scenes without a health meter.
#pragma once

namespace V {
inline int x = 0;
inline int QustionTotal = 0;
inline int Stage3_Level2_QustionTotal = 0;
inline int Stage1_Level1_QustionTotal = 0;
inline int Stage1_Level2_QustionTotal = 0;
}  // namespace V

namespace flow {
// Adding a point to the score: V::x + 1, then the setting "score" = V::x.
void add_score_point();
// The application's start: V::x = the setting "score".
void load_score_at_startup();
}  // namespace flow
