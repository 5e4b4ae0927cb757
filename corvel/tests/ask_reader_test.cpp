// The question reader on the real model: worded questions that no documented form covers, and
// the relations' own example questions read without the documented forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "velk/ask.h"
#include "ask_test_support.h"
#include "velk/input_value.h"
#include "corvel/lib.h"
#include "velk/pack.h"
#include "velk/units.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using velk::Json;

const Json* form_of(std::string_view question) {
  for (const Json& f : pack().forms) {
    if (f["q"].string_or() == question) return &f;
  }
  return nullptr;
}

struct WordedCase {
  const char* question;
  const char* outcome;
  const char* capability;  // null: the short reply without a capability
  const char* target;
  double value;             // SOLVED: the answer's value
  std::vector<std::string> needs;
  const char* reason;       // NEEDS_INPUT and OUT_OF_SCOPE: the words in the message's parenthesis
};

// None of these is a documented question: each is read by the question reader.
TEST(AskReader, WordedQuestions) {
  const double none = std::nan("");
  const std::vector<WordedCase> cases = {
      {"A 3 kg ball moves at 4 m/s. What is its kinetic energy?", "SOLVED", "kinetic_energy", "K", 24.0, {}, ""},
      {"A ball with a mass of 0.5 kg moves at 6 m/s. What is its kinetic energy?", "SOLVED", "kinetic_energy", "K", 9.0, {}, ""},
      {"A 1200 kg car moves at 20 m/s. What is its momentum?", "SOLVED", "momentum", "p", 24000.0, {}, ""},
      {"A 5 kg mass accelerates at 2 m/s^2. What is the net force on it?", "SOLVED", "newton_second", "F", 10.0, {}, ""},
      {"A current of 3 A flows through a 2 ohm resistor. What is the potential difference?", "SOLVED", "ohm", "V", 6.0,
       {}, ""},
      {"A 60 W bulb is on for 120 s. How much energy does it use?", "SOLVED", "power_energy", "E", 7200.0, {}, ""},
      {"A 4 kg box is lifted 2 m. What is its gravitational potential energy?", "SOLVED", "gravitational_pe", "U", 78.4532,
       {}, ""},
      {"A 3 kg ball moves at 4 m/s without friction. What is its kinetic energy?", "NEEDS_INPUT", "kinetic_energy", "K",
       none, {}, "the word 'without' changes the meaning in a way this reader does not read"},
      {"Ignore friction: a 3 kg ball moves at 4 m/s. What is its kinetic energy?", "SOLVED", "kinetic_energy", "K", 24.0, {},
       ""},
      {"A 2 ohm resistor carries a current of 3 A. What is the voltage across it?", "SOLVED", "ohm", "V", 6.0, {}, ""},
      {"A 2 ohm resistor carries a current of 3 A. What is the voltage drop across it?", "SOLVED", "ohm", "V", 6.0, {}, ""},
      {"A 2 ohm resistor carries a current of 3 A. What is the terminal voltage across it?", "NEEDS_INPUT", "ohm", "V", none,
       {}, "the wording 'terminal voltage' is not read by this reader; the asked 'terminal' is not part of voltage across the resistor"},
      {"What is the kinetic energy of a 3 kg ball?", "NEEDS_INPUT", "kinetic_energy", "K", none, {"v"}, "it needs: v"},
      {"A 3 kg ball moves at 4 m/s. What is its maximum kinetic energy?", "NEEDS_INPUT", "kinetic_energy", "K", none, {},
       "the asked 'maximum' is not part of kinetic energy"},
      {"A 3 kg ball moves at 4 m/s. What is it?", "OUT_OF_SCOPE", nullptr, nullptr, none, {},
       "the asked quantity is not named"},
  };
  for (const WordedCase& c : cases) {
    SCOPED_TRACE(c.question);
    ASSERT_EQ(form_of(c.question), nullptr);
    const Json reply = velk::ask(model(), c.question);
    const std::string message = text(reply["message"]);
    EXPECT_EQ(text(reply["outcome"]), c.outcome) << message;
    EXPECT_EQ(text(reply["capability"]), c.capability ? c.capability : "null");
    EXPECT_EQ(text(reply["target"]), c.target ? c.target : "null");
    if (c.capability != nullptr) {
      EXPECT_EQ(text(reply["reading"]), "reader");
    }
    if (std::string_view(c.outcome) == "SOLVED") {
      EXPECT_DOUBLE_EQ(reply["answer"]["value"].number_or_none().value_or(none), c.value);
    } else {
      EXPECT_NE(message.find(std::string("(") + c.reason + ")"), std::string::npos) << message;
    }
    if (std::string_view(c.outcome) == "NEEDS_INPUT") {
      EXPECT_EQ(texts(reply["needs"]), c.needs);
    }
  }
}

// An electron's charge is -e where the charge may have either sign and e where the symbol is the
// charge's size; a proton's is e; a stated charge is taken as stated. The values are worked out
// here from Coulomb's law, F = q E, F = q v B sin(theta) and r = m v/(|q| B).
TEST(AskReader, ParticleChargesKeepTheirSign) {
  const double k = 8.9875517923e9;
  const double e = 1.602176634e-19;
  const double electron_mass = 9.1093837015e-31;
  const double proton_mass = 1.67262192369e-27;
  struct Row {
    const char* question;
    const char* capability;
    double value;
  };
  const Row rows[] = {
      {"What is the electric potential at a distance of 1 nm from an electron?", "point_charge_potential", -k * e / 1e-9},
      {"What is the electric potential at a distance of 1 nm from a proton?", "point_charge_potential", k * e / 1e-9},
      {"What is the electric potential at a distance of 1 nm from a point charge of -1.602176634e-19 C?",
       "point_charge_potential", -k * e / 1e-9},
      {"What is the electric field strength 1 nm from an electron?", "point_charge_field", -k * e / (1e-9 * 1e-9)},
      {"What is the electric field strength 1 nm from a proton?", "point_charge_field", k * e / (1e-9 * 1e-9)},
      {"What is the electric field strength 1 nm from a point charge of -1.602176634e-19 C?", "point_charge_field",
       -k * e / (1e-9 * 1e-9)},
      {"What is the force on an electron in an electric field of 2000 N/C?", "electric_force_in_field", -e * 2000},
      {"What is the force on a proton in an electric field of 2000 N/C?", "electric_force_in_field", e * 2000},
      {"An electron with a charge of -1.602176634e-19 C is in a uniform electric field of 2000 N/C. What is the electric "
       "force on it?",
       "electric_force_in_field", -e * 2000},
      {"An electron moves at 3e6 m/s perpendicular to a magnetic field of 0.2 T. What is the magnetic force on it?",
       "magnetic_force_charge", -e * 3e6 * 0.2},
      {"A proton moves at 3e6 m/s perpendicular to a magnetic field of 0.2 T. What is the magnetic force on it?",
       "magnetic_force_charge", e * 3e6 * 0.2},
      {"An electron moves at 3e6 m/s perpendicular to a magnetic field of 0.2 T. Its charge is -1.602176634e-19 C. What "
       "is the magnetic force on it?",
       "magnetic_force_charge", -e * 3e6 * 0.2},
      {"An electron enters a 2 mT magnetic field at 1e7 m/s at right angles. What is the radius of its circular path?",
       "cyclotron_radius", electron_mass * 1e7 / (e * 2e-3)},
      {"A proton moving at 1e6 m/s enters a 0.5 T magnetic field at right angles. Find the radius of its circular path.",
       "cyclotron_radius", proton_mass * 1e6 / (e * 0.5)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.question);
    const Json reply = velk::ask(model(), row.question);
    ASSERT_EQ(text(reply["outcome"]), "SOLVED") << text(reply["message"]);
    EXPECT_EQ(text(reply["capability"]), row.capability);
    const double got = reply["answer"]["value"].number_or_none().value_or(std::nan(""));
    EXPECT_NEAR(got, row.value, 1e-12 * std::abs(row.value));
    // Where the charge is a magnitude, the answer says so.
    const std::vector<std::string> assumptions = texts(reply["answer"]["assumptions"]);
    const bool says_size = std::any_of(assumptions.begin(), assumptions.end(), [](const std::string& a) {
      return a.find("size of the particle's charge") != std::string::npos;
    });
    EXPECT_EQ(says_size, std::string_view(row.capability) == "cyclotron_radius");
  }
}

// The SI value of a read input, for comparison with a documented form's.
std::optional<double> si_number(const velk::Relation& relation, const std::string& symbol, const Json& value) {
  const velk::SymbolSpec* spec = relation.symbol(symbol);
  if (spec == nullptr || !value.is_string()) return std::nullopt;
  const velk::QuantityKind* kind = pack().kind(spec->kind);
  std::optional<velk::SiReading> si = velk::input_to_si(velk::InputValue{value.as_string()}, kind ? kind->unit : "");
  if (!si) return std::nullopt;
  velk::Result<velk::Unit> unit = velk::parse_unit(si->unit);
  if (!unit) return std::nullopt;
  // A temperature difference has no offset: 30 °C warmer is 30 K warmer.
  return si->number * unit->scale + (kind != nullptr && kind->difference ? 0.0 : unit->offset);
}

// Why the reply is not the relation's reading of its example, or empty when it is.
std::string miss(const velk::Relation& relation, const std::string& question, const Json& reply) {
  if (text(reply["capability"]) != relation.key) return "read as " + text(reply["capability"]) + ": " + text(reply["message"]);
  if (text(reply["outcome"]) != "SOLVED") return text(reply["outcome"]) + ": " + text(reply["message"]);
  const Json* form = form_of(question);
  if (form == nullptr) return {};
  if (text(reply["target"]) != text((*form)["target"])) return "target " + text(reply["target"]);
  const Json& expected = (*form)["inputs"];
  const Json& got = reply["inputs"];
  if (expected.size() != got.size()) return "inputs " + velk::write_json(got);
  for (const velk::JsonMember& m : expected.as_object()) {
    const Json* read = got.find(m.key);
    if (read == nullptr) return "no input " + m.key;
    const std::optional<double> si = si_number(relation, m.key, *read);
    const double want = m.value["si"].as_double();
    if (!si || std::abs(*si - want) > 1e-9 * std::max(1.0, std::abs(want))) return "input " + m.key + " " + text(*read);
  }
  return {};
}

// Every example question of every relation, read without the documented forms, gives its own
// relation, solved, with the documented target and values where a form documents it.
TEST(AskReader, RelationExamplesReadBackWithoutForms) {
  std::size_t total = 0, read = 0;
  std::string misses;
  for (const velk::Relation& relation : pack().relations) {
    for (const std::string& question : relation.examples) {
      ++total;
      const std::string why = miss(relation, question, velk::ask(formless_pack(), question));
      if (why.empty()) {
        ++read;
      } else {
        misses += "  " + relation.key + ": " + question + "\n    " + why + "\n";
      }
    }
  }
  std::cout << read << " of " << total << " relation examples read back\n";
  EXPECT_TRUE(misses.empty()) << misses;
}

}}  // namespace
}  // namespace corvel
