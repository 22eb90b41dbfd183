// The effects: short, punchy, no clicks. Each one peaks at -1 dBFS; the game sets the mix.

#include <functional>

#include "tools/synth/sounds.h"

namespace synth {
namespace {

constexpr float kPeak = 0.89f;  // -1 dBFS

using Voice = std::function<double(double t)>;  // sample at time t

/// Renders `seconds` of `voice`, normalised and with de-clicked edges.
Buffer Render(double seconds, const Voice& voice, double fadeOut = 0.008) {
  Buffer b(Samples(seconds));
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(voice(i / kRate));
  Normalize(b, kPeak);
  FadeEdges(b, 0.0005, fadeOut);
  return b;
}

/// A struck body: partials (frequency, level, decay) summed from time `at`.
struct Partial {
  double freq, level, tau;
};
double Partials(const std::vector<Partial>& ps, double t) {
  double s = 0.0;
  for (const Partial& p : ps) s += p.level * Decay(t, p.tau) * std::sin(2.0 * kPi * p.freq * t);
  return s;
}

Buffer Slash() {
  // Air torn by a blade: band-passed noise whose centre falls fast, swelling then gone.
  Noise noise(11);
  Biquad body, air(Biquad::Kind::HighPass, 6500, 0.7);
  int n = 0;
  return Render(0.24, [&](double t) {
    if (n++ % 16 == 0) body.Set(Biquad::Kind::BandPass, Sweep(t, 6000, 700, 0.2), 1.4);
    const double x = noise.Next();
    const double env = AttackDecay(t, 0.035, 0.05);
    const double whistle = std::sin(2.0 * kPi * Sweep(t, 2200, 500, 0.18) * t) * 0.08;
    return body.Process(x) * env * 1.6 + air.Process(x) * Decay(t, 0.03) * 0.2 + whistle * env;
  });
}

Buffer CutFlesh() {
  // A heavy wet thud: a falling sine thump under a short dull burst with a wobble.
  Noise noise(12);
  Biquad dull(Biquad::Kind::LowPass, 1600, 0.8), wet(Biquad::Kind::BandPass, 650, 2.5);
  Phase thump;
  return Render(0.32, [&](double t) {
    const double f = Sweep(t, 160, 50, 0.09);
    const double body = SineAt(thump.Step(f)) * Decay(t, 0.09);
    const double x = noise.Next();
    const double wobble = 0.6 + 0.4 * std::sin(2.0 * kPi * 32.0 * t);
    return Drive(body * 1.1, 1.5) + dull.Process(x) * Decay(t, 0.05) * 0.9 +
           wet.Process(x) * Decay(t, 0.11) * wobble * 1.4;
  });
}

Buffer CutWood() {
  // A plank split: a click, two body modes, and splinters crackling after.
  Noise noise(13);
  Biquad click(Biquad::Kind::HighPass, 3000, 0.7), modeA(Biquad::Kind::BandPass, 430, 9),
      modeB(Biquad::Kind::BandPass, 1010, 7), crackle(Biquad::Kind::BandPass, 2400, 1.5),
      thock(Biquad::Kind::LowPass, 900, 0.9);
  Noise sparks(113);
  return Render(0.36, [&](double t) {
    const double x = noise.Next();
    const double hit = x * Decay(t, 0.012);
    double splinter = 0.0;
    if (t > 0.02 && t < 0.2 && sparks.Next() > 0.985) splinter = sparks.Next() * (0.2 - t) * 8.0;
    return click.Process(hit) * 0.25 + modeA.Process(hit) * 22.0 + modeB.Process(hit) * 14.0 +
           thock.Process(x) * Decay(t, 0.03) * 1.2 + crackle.Process(splinter) * 1.0 +
           std::sin(2 * kPi * 95 * t) * Decay(t, 0.04) * 0.6;
  });
}

Buffer CutMetal() {
  // Steel: the inharmonic modes of a bar ringing out, with a bright scrape at the hit.
  Noise noise(14);
  Biquad scrape(Biquad::Kind::BandPass, 4000, 2.0), tick(Biquad::Kind::HighPass, 3500, 0.7);
  int n = 0;
  const std::vector<Partial> modes = {
      {523, 1.0, 0.45}, {527, 0.5, 0.4}, {1443, 0.6, 0.28}, {2824, 0.4, 0.16}, {4670, 0.25, 0.09}};
  return Render(
      0.9,
      [&](double t) {
        if (n++ % 16 == 0) scrape.Set(Biquad::Kind::BandPass, Sweep(t, 3000, 6500, 0.08), 2.0);
        const double x = noise.Next();
        return Partials(modes, t) * 0.55 + scrape.Process(x) * Decay(t, 0.035) * 1.2 +
               tick.Process(x) * Decay(t, 0.006) * 0.8;
      },
      0.05);
}

Buffer CutCrystal() {
  // Glass: high bell partials, then shards tinkling down.
  Noise noise(15), shards(115);
  std::vector<Partial> ring = {{1568, 0.8, 0.7},
                               {2352, 0.55, 0.5},
                               {3921, 0.45, 0.35},
                               {5274, 0.3, 0.22},
                               {6612, 0.2, 0.15}};
  std::vector<std::pair<double, Partial>> tinkles;
  for (int i = 0; i < 9; ++i)
    tinkles.push_back(
        {shards.Range(0.03, 0.32),
         {shards.Range(2500, 7500), shards.Range(0.2, 0.45), shards.Range(0.03, 0.08)}});
  Biquad crack(Biquad::Kind::HighPass, 5000, 0.7);
  return Render(
      1.0,
      [&](double t) {
        double s = Partials(ring, t) * 0.5 + crack.Process(noise.Next()) * Decay(t, 0.01) * 0.9;
        for (const auto& [at, p] : tinkles)
          if (t >= at) s += p.level * Decay(t - at, p.tau) * std::sin(2 * kPi * p.freq * (t - at));
        return s;
      },
      0.08);
}

Buffer BulletShot() {
  // An energy shot: a falling bright tone over a short puff and a low kick.
  Noise noise(16);
  Biquad puff(Biquad::Kind::LowPass, 3000, 0.7);
  Phase zap, kick;
  return Render(0.26, [&](double t) {
    const double ph = zap.Step(Sweep(t, 1500, 240, 0.12));
    const double tone = (SquareAt(ph, 0.3) * 0.35 + SineAt(ph) * 0.4) * AttackDecay(t, 0.002, 0.06);
    const double low = SineAt(kick.Step(Sweep(t, 120, 55, 0.05))) * Decay(t, 0.05);
    return tone + puff.Process(noise.Next()) * Decay(t, 0.025) * 0.8 + low * 0.9;
  });
}

Buffer BulletCut() {
  // A shot sliced out of the air: a hard tink, a zing, and a fizz as it dies.
  Noise noise(17);
  Biquad fizz(Biquad::Kind::HighPass, 5000, 0.7), tick(Biquad::Kind::HighPass, 3000, 0.7);
  const std::vector<Partial> ping = {{2900, 0.8, 0.09}, {4150, 0.5, 0.06}, {6300, 0.3, 0.035}};
  Phase zing;
  return Render(0.32, [&](double t) {
    const double x = noise.Next();
    const double z = SineAt(zing.Step(Sweep(t, 1800, 900, 0.2))) * AttackDecay(t, 0.01, 0.07) * 0.3;
    return Partials(ping, t) + tick.Process(x) * Decay(t, 0.004) +
           fizz.Process(x) * Decay(t, 0.09) * 0.25 + z;
  });
}

Buffer Strike() {
  // An enemy's blow landing: a driven low punch with a slap on top.
  Noise noise(18);
  Biquad slap(Biquad::Kind::LowPass, 1400, 0.9), snap(Biquad::Kind::HighPass, 2500, 0.7);
  Phase body;
  return Render(0.38, [&](double t) {
    const double punch = SineAt(body.Step(Sweep(t, 120, 42, 0.12))) * Decay(t, 0.14);
    const double x = noise.Next();
    return Drive(punch * 1.6, 2.0) * 0.9 + slap.Process(x) * Decay(t, 0.04) * 1.1 +
           snap.Process(x) * Decay(t, 0.005) * 0.6;
  });
}

Buffer ChestBurst() {
  // A chest bursting: lid timbers cracking, a puff, and a low boom.
  Noise noise(19);
  Biquad modeA(Biquad::Kind::BandPass, 310, 8), modeB(Biquad::Kind::BandPass, 690, 6),
      puff(Biquad::Kind::BandPass, 1500, 0.8), crackle(Biquad::Kind::BandPass, 2800, 1.2);
  Noise sparks(119);
  Phase boom;
  return Render(
      0.6,
      [&](double t) {
        const double x = noise.Next();
        const double hit = x * (Decay(t, 0.015) + 0.7 * Decay(t - 0.045, 0.012) * (t > 0.045));
        double splinter = 0.0;
        if (t < 0.3 && sparks.Next() > 0.98) splinter = sparks.Next() * (0.3 - t) * 6.0;
        return modeA.Process(hit) * 5.0 + modeB.Process(hit) * 3.5 +
               puff.Process(x) * Decay(t, 0.12) * 0.8 + crackle.Process(splinter) * 1.2 +
               SineAt(boom.Step(Sweep(t, 90, 45, 0.2))) * Decay(t, 0.18) * 0.9;
      },
      0.05);
}

/// One coin: two bright partials, slightly different for each coin.
double Coin(double t, double pitch) {
  if (t < 0.0) return 0.0;
  return (std::sin(2 * kPi * 3950 * pitch * t) * 0.7 + std::sin(2 * kPi * 5680 * pitch * t) * 0.45 +
          std::sin(2 * kPi * 2130 * pitch * t) * 0.25) *
         AttackDecay(t, 0.001, 0.07);
}

Buffer Coins() {
  // A shower of coins landing, quick at first and thinning out.
  Noise jitter(20);
  std::vector<std::pair<double, double>> drops;  // time, pitch
  double at = 0.0;
  for (int i = 0; i < 9; ++i) {
    drops.push_back({at, jitter.Range(0.93, 1.08)});
    at += 0.03 + 0.012 * i + jitter.Range(0.0, 0.02);
  }
  return Render(
      0.85,
      [&](double t) {
        double s = 0.0;
        for (size_t i = 0; i < drops.size(); ++i)
          s += Coin(t - drops[i].first, drops[i].second) * (1.0 - 0.06 * i);
        return s;
      },
      0.05);
}

Buffer CoinTick() {
  return Render(0.14, [](double t) { return Coin(t, 1.0); });
}

Buffer BossRoar() {
  // A big beast: two rough voices with a throat formant, rising then falling, with a growl.
  Noise noise(21);
  Biquad formantA(Biquad::Kind::BandPass, 620, 3.0), formantB(Biquad::Kind::BandPass, 1150, 4.0),
      growl(Biquad::Kind::LowPass, 900, 0.8), top(Biquad::Kind::LowPass, 2600, 0.7);
  Phase a, b;
  return Render(
      1.5,
      [&](double t) {
        const double contour = t < 0.5 ? 0.85 + 0.3 * t / 0.5 : 1.15 - 0.35 * (t - 0.5);
        const double vib = 1.0 + 0.035 * std::sin(2 * kPi * 6.5 * t);
        const double f = 68.0 * contour * vib;
        const double src = SawAt(a.Step(f)) + 0.7 * SawAt(b.Step(f * 1.502));
        const double rough = growl.Process(noise.Next()) * (0.6 + 0.4 * std::sin(2 * kPi * 27 * t));
        const double env = AttackDecay(t, 0.18, 10.0) * (t > 1.05 ? Decay(t - 1.05, 0.15) : 1.0);
        const double voice = formantA.Process(src) * 2.0 + formantB.Process(src) * 1.2 + src * 0.25;
        return Drive(top.Process(voice + rough * 1.5) * env, 2.5);
      },
      0.1);
}

Buffer BossDeath() {
  // The beast's last roar sinking into a long rumble and a crash.
  Noise noise(22);
  Biquad formant(Biquad::Kind::BandPass, 520, 2.5), rumble(Biquad::Kind::LowPass, 180, 0.9),
      crash(Biquad::Kind::BandPass, 900, 0.7);
  Phase a, boom;
  return Render(
      2.4,
      [&](double t) {
        const double f = Sweep(t, 95, 32, 1.4) * (1.0 + 0.05 * std::sin(2 * kPi * 5 * t));
        const double src = SawAt(a.Step(f));
        const double roar = (formant.Process(src) * 2.0 + src * 0.3) * AttackDecay(t, 0.1, 0.6);
        const double x = noise.Next();
        const double fall = t > 0.55 ? crash.Process(x) * AttackDecay(t - 0.55, 0.004, 0.2) * 1.2 +
                                           SineAt(boom.Step(Sweep(t - 0.55, 80, 30, 0.4))) *
                                               Decay(t - 0.55, 0.35) * 1.3
                                     : 0.0;
        return Drive(roar + rumble.Process(x) * AttackDecay(t, 0.3, 0.9) * 3.0 + fall, 1.8);
      },
      0.3);
}

/// A chip-like tone for interface stings: square and sine, softened.
double Bleep(double t, double freq, double length, Phase& p) {
  if (t < 0.0 || t > length + 0.3) return 0.0;
  const double ph = p.Step(freq);
  const double env = AttackDecay(t, 0.004, length * 0.6);
  return (SquareAt(ph, 0.25) * 0.3 + SineAt(ph) * 0.7) * env;
}

Buffer RankUp() {
  // The letter climbs: a quick rising arpeggio ending in a bright chime.
  const double notes[] = {Note(79), Note(84), Note(88), Note(91)};  // G5 C6 E6 G6
  Phase p[4];
  return Render(
      0.6,
      [&](double t) {
        double s = 0.0;
        for (int i = 0; i < 4; ++i) s += Bleep(t - 0.055 * i, notes[i], i == 3 ? 0.35 : 0.08, p[i]);
        s += 0.25 * std::sin(2 * kPi * Note(103) * t) * AttackDecay(t - 0.165, 0.002, 0.12) *
             (t > 0.165);
        return s;
      },
      0.05);
}

/// A brass-like voice: saw through a low-pass that opens with the attack.
struct Brass {
  Phase a, b;
  Biquad filter;
  int n = 0;
  double Sample(double t, double freq, double length) {
    if (t < 0.0 || t > length + 0.5) return 0.0;
    const double env = t < length ? AttackDecay(t, 0.02, 3.0) : Decay(t - length, 0.12);
    if (n++ % 16 == 0)
      filter.Set(Biquad::Kind::LowPass, 600 + 3200 * AttackDecay(t, 0.03, 0.3), 0.9);
    const double x = SawAt(a.Step(freq)) * 0.6 + SawAt(b.Step(freq * 1.004)) * 0.6;
    return filter.Process(x) * env;
  }
};

Buffer Win() {
  // A short fanfare: three rising notes and a held major chord with a shimmer.
  Brass v[6];
  Noise sparkle(23);
  Biquad air(Biquad::Kind::HighPass, 7000, 0.7);
  return Render(
      1.8,
      [&](double t) {
        double s = v[0].Sample(t, Note(67), 0.12) + v[1].Sample(t - 0.14, Note(72), 0.12) +
                   v[2].Sample(t - 0.28, Note(76), 0.12);
        s += v[3].Sample(t - 0.42, Note(79), 0.85) + v[4].Sample(t - 0.42, Note(84), 0.85) * 0.8 +
             v[5].Sample(t - 0.42, Note(76), 0.85) * 0.7;
        const double shimmer =
            t > 0.42 ? air.Process(sparkle.Next()) * AttackDecay(t - 0.42, 0.03, 0.3) * 0.12 : 0;
        return s + shimmer;
      },
      0.2);
}

Buffer Loss() {
  // A fall: a descending minor line, the last note sagging with a slow vibrato, dimming.
  Brass v[4];
  Biquad dim(Biquad::Kind::LowPass, 2500, 0.7);
  int n = 0;
  return Render(
      1.8,
      [&](double t) {
        double s = v[0].Sample(t, Note(67), 0.18) + v[1].Sample(t - 0.22, Note(63), 0.18) +
                   v[2].Sample(t - 0.44, Note(60), 0.18);
        const double sag =
            t > 0.66 ? 1.0 - 0.04 * (t - 0.66) + 0.012 * std::sin(2 * kPi * 5 * t) : 1.0;
        s += v[3].Sample(t - 0.66, Note(59) * sag, 0.8);
        if (n++ % 32 == 0) dim.Set(Biquad::Kind::LowPass, Sweep(t, 3000, 500, 1.6), 0.7);
        return dim.Process(s);
      },
      0.2);
}

Buffer UiClick() {
  // A soft, dry tick: a high blip and a tiny transient.
  Noise noise(24);
  Biquad snap(Biquad::Kind::HighPass, 4000, 0.7);
  return Render(
      0.06,
      [&](double t) {
        return std::sin(2 * kPi * 1750 * t) * Decay(t, 0.008) +
               snap.Process(noise.Next()) * Decay(t, 0.0015) * 0.6;
      },
      0.01);
}

}  // namespace

std::vector<Rendered> RenderEffects() {
  return {{"slash.wav", Slash()},
          {"cut_flesh.wav", CutFlesh()},
          {"cut_wood.wav", CutWood()},
          {"cut_metal.wav", CutMetal()},
          {"cut_crystal.wav", CutCrystal()},
          {"bullet_shot.wav", BulletShot()},
          {"bullet_cut.wav", BulletCut()},
          {"strike.wav", Strike()},
          {"chest_burst.wav", ChestBurst()},
          {"coins.wav", Coins()},
          {"coin.wav", CoinTick()},
          {"boss_roar.wav", BossRoar()},
          {"boss_death.wav", BossDeath()},
          {"rank_up.wav", RankUp()},
          {"win.wav", Win()},
          {"loss.wav", Loss()},
          {"ui_click.wav", UiClick()}};
}

}  // namespace synth
