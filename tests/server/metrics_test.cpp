// The metrics text follows the Prometheus exposition format's naming rules, so a scraper and its
// dashboards read every family.
#include "service/metrics.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace homerig {
namespace {

// What the text has said of one family so far. The type stays empty until its TYPE line is read,
// and the count of samples exposes a family that is described but never reported.
struct Family {
  std::string help;
  std::string type;
  int samples = 0;
};

// The family a sample belongs to: its name less a histogram's suffix.
std::string family_of(const std::string& sample, const std::map<std::string, Family>& families) {
  for (const char* suffix : {"_bucket", "_sum", "_count"}) {
    // The suffix is cut only when the rest is a known histogram: x_bucket becomes x if x has that
    // type, while a family whose own name ends in _count keeps it. The TYPE line must therefore
    // have been read before the samples.
    if (sample.ends_with(suffix)) {
      auto base = sample.substr(0, sample.size() - std::string(suffix).size());
      if (auto it = families.find(base); it != families.end() && it->second.type == "histogram") {
        return base;
      }
    }
  }
  return sample;
}

TEST(MetricsText, EveryFamilyHasHelpAndTypeBeforeItsSamplesAndFollowsTheNamingRules) {
  Metrics metrics;
  // Something in every family, labelled ones included.
  metrics.request_started();
  metrics.request_finished("/CheckEm.php", 200, 0.002);
  metrics.rate_limited();
  metrics.storage_error();
  metrics.connection_opened();
  metrics.connection_shed();
  metrics.connection_refused();
  metrics.accept_failed();

  const std::regex name_rule("[a-zA-Z_:][a-zA-Z0-9_:]*");
  // Group 1 is the name and group 4 the value; the groups between hold the labels and are not
  // read.
  const std::regex sample_rule(R"(([a-zA-Z_:][a-zA-Z0-9_:]*)(\{([a-z_]+="[^"]*",?)*\})? (\S+))");
  const std::set<std::string> types = {"counter", "gauge", "histogram", "summary", "untyped"};
  std::map<std::string, Family> families;
  std::istringstream text(metrics.prometheus_text());
  std::string line;
  std::string open;  // the family whose HELP and TYPE came last
  while (std::getline(text, line)) {
    std::smatch m;
    if (line.starts_with("# HELP ")) {
      const auto rest = line.substr(7);
      const auto name = rest.substr(0, rest.find(' '));
      EXPECT_TRUE(std::regex_match(name, name_rule)) << line;
      // Asked before the indexing below, which creates the entry.
      EXPECT_FALSE(families.contains(name)) << name << " described twice";
      EXPECT_GT(rest.size(), name.size() + 1) << name << " has an empty HELP";
      families[name].help = rest.substr(name.size() + 1);
      open = name;
    } else if (line.starts_with("# TYPE ")) {
      std::istringstream words(line.substr(7));
      std::string name, type;
      words >> name >> type;
      EXPECT_EQ(name, open) << "TYPE without its HELP just before: " << line;
      EXPECT_TRUE(types.contains(type)) << line;
      families[name].type = type;
      // Comparing the two truths checks both directions: a counter must end in _total, and no
      // other type may.
      EXPECT_EQ(type == "counter", name.ends_with("_total")) << name << " is a " << type;
    } else if (std::regex_match(line, m, sample_rule)) {
      const auto family = family_of(m[1], families);
      // Fatal, because indexing an unknown family below would quietly add it to the map.
      ASSERT_TRUE(families.contains(family)) << "a sample before its family's HELP: " << line;
      EXPECT_EQ(family, open) << "a sample away from its family: " << line;
      EXPECT_FALSE(families[family].type.empty()) << line;
      ++families[family].samples;
      // stod also reads +Inf and NaN, which the format allows as values.
      EXPECT_NO_THROW((void)std::stod(m[4].str())) << line;
    } else {
      ADD_FAILURE() << "not a line of the text format: " << line;
    }
  }
  // Catches a family with a HELP line and no sample, which the checks made line by line cannot
  // see.
  for (const auto& [name, f] : families) EXPECT_GT(f.samples, 0) << name << " has no sample";
  for (const char* name : {"homerig_build_info", "process_start_time_seconds",
                           "homerig_requests_total", "homerig_connections_shed_total"}) {
    EXPECT_TRUE(families.contains(name)) << name;
  }
}

TEST(MetricsText, BuildInfoAndStartTime) {
  const auto before = std::chrono::system_clock::now();
  Metrics metrics;
  const auto text = metrics.prometheus_text();
  // The line break in front ties the match to the start of a line, so a mention inside a HELP text
  // does not count.
  EXPECT_NE(text.find("\nhomerig_build_info{version=\"" HOMERIG_VERSION "\"} 1\n"),
            std::string::npos)
      << text;
  const auto at = text.find("\nprocess_start_time_seconds ");
  ASSERT_NE(at, std::string::npos);
  // 28 is the length of the text searched for: the line break, 26 characters of name and the
  // space. stod stops at the end of the number.
  const double start = std::stod(text.substr(at + 28));
  const double now_seconds = std::chrono::duration<double>(before.time_since_epoch()).count();
  EXPECT_NEAR(start, now_seconds, 60.0);  // unix seconds, not a steady clock's
}

}  // namespace
}  // namespace homerig
