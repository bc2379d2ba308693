/*
 * Turns the social lists into flat urlencoded forms and back, one run of fields per entry with no
 * count or separator between entries. The encoders push the fields in the order of the name tables
 * below. The decoders pass the text through groups(), which checks that order and cuts it into
 * rows, then read the numbers by their index in the row. A single bad entry refuses the whole
 * text, so a caller never gets part of a list.
 */
#include "wire/social_lists.h"

#include "wire/form_codec.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

// The position of a name here is the index its value has in a decoder's row: "dollars" is row[3].
// A change of order must be made in the encoder and the decoder too.
constexpr std::string_view kTransferFields[] = {"id", "from", "name", "dollars"};
constexpr std::string_view kRequestFields[] = {"code", "name"};
constexpr std::string_view kCompetitionFields[] = {"id",    "kind",    "left", "place",
                                                   "score", "players", "from", "name"};

// The form split into groups of `names`, each group's values in that order; nullopt when a
// field is out of its place or the groups are more than `most`.
std::optional<std::vector<std::vector<std::string>>> groups(std::string_view text,
                                                            std::span<const std::string_view> names,
                                                            std::size_t most) {
  // The limit counts fields, not entries: ten transfers of four fields make 40.
  const auto form = decode_form(text, FormLimits{most * names.size(), 1024});
  // A cut-off last entry is refused here: six transfer fields leave 6 % 4 = 2. A form with no
  // fields passes and gives no rows.
  if (!form || form->size() % names.size() != 0) return std::nullopt;
  std::vector<std::vector<std::string>> out;
  for (std::size_t i = 0; i < form->size(); ++i) {
    const FormField& f = (*form)[i];
    if (f.name != names[i % names.size()]) return std::nullopt;
    // The first field of a group opens its row, so out.back() exists for the push below.
    if (i % names.size() == 0) out.emplace_back();
    out.back().push_back(f.value);
  }
  return out;
}

}  // namespace

std::string encode_transfers(std::span<const TransferNote> notes) {
  Form form;
  for (const TransferNote& n : notes) {
    form.push_back({"id", int64_text(n.id)});
    form.push_back({"from", int_text(n.from)});
    form.push_back({"name", n.name});
    form.push_back({"dollars", int_text(n.dollars)});
  }
  return encode_form(form);
}

std::optional<std::vector<TransferNote>> decode_transfers(std::string_view text) {
  const auto rows = groups(text, kTransferFields, kMaxTransferNotes);
  if (!rows) return std::nullopt;
  std::vector<TransferNote> notes;
  for (const auto& row : *rows) {
    const auto id = read_int64_text(row[0]);
    const auto from = read_int_text(row[1]);
    const auto dollars = read_int_text(row[3]);
    // The empty results are tested first, so no number is dereferenced unless it was read. An
    // amount of 0 passes, and the name in row[2] is taken as it is.
    if (!id || !from || !dollars || *id < 1 || *from < 1 || *dollars < 0) return std::nullopt;
    notes.push_back({*id, *from, row[2], *dollars});
  }
  return notes;
}

std::string encode_requests(std::span<const RequestNote> notes) {
  Form form;
  for (const RequestNote& n : notes) {
    form.push_back({"code", int_text(n.code)});
    form.push_back({"name", n.name});
  }
  return encode_form(form);
}

std::optional<std::vector<RequestNote>> decode_requests(std::string_view text) {
  const auto rows = groups(text, kRequestFields, kMaxRequestNotes);
  if (!rows) return std::nullopt;
  std::vector<RequestNote> notes;
  for (const auto& row : *rows) {
    const auto code = read_int_text(row[0]);
    if (!code || *code < 1) return std::nullopt;
    notes.push_back({*code, row[1]});
  }
  return notes;
}

std::string encode_competition(const std::optional<CompetitionNote>& note) {
  if (!note) return "";
  return encode_form({{"id", int_text(note->id)},
                      {"kind", int_text(note->kind)},
                      {"left", int_text(note->left)},
                      {"place", int_text(note->place)},
                      {"score", note->score},
                      {"players", int_text(note->players)},
                      {"from", int_text(note->from)},
                      {"name", note->name}});
}

std::optional<std::optional<CompetitionNote>> decode_competition(std::string_view text) {
  const auto rows = groups(text, kCompetitionFields, 1);
  if (!rows) return std::nullopt;
  // The inner optional is spelled out because a plain std::nullopt would set the outer one, which
  // means a malformed reply.
  if (rows->empty()) return std::optional<CompetitionNote>{};
  const auto& row = rows->front();
  const auto id = read_int_text(row[0]);
  const auto kind = read_int_text(row[1]);
  const auto left = read_int_text(row[2]);
  const auto place = read_int_text(row[3]);
  const auto players = read_int_text(row[5]);
  const auto from = read_int_text(row[6]);
  // The score in row[4] stays text and is not checked, nor is the place compared with the number
  // of players.
  if (!id || !kind || !left || !place || !players || !from || *id < 1 ||
      (*kind != 0 && *kind != 1) || *left < 0 || *place < 1 || *players < 1 || *from < 1) {
    return std::nullopt;
  }
  return std::optional<CompetitionNote>{
      CompetitionNote{*id, *kind, *left, *place, row[4], *players, *from, row[7]}};
}

}  // namespace homerig
