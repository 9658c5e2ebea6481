// docs/protocol.md against the messages as the code declares them: every message table row and record
// row lists the same fields, in the same order, with the same wire types as the field lists the codec
// packs and reads from, and the example bytes of section 8 are what the codec writes.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/core/build_paths.h"
#include "platform/net/wire/codec.h"

namespace zx::wire {
namespace {

std::string protocolPage() {
  std::ifstream in(std::string(ZX_SOURCE_DIR) + "/docs/protocol.md");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// "name `str` (note, with `code`), options `RoomOptions`" -> name:str, options:RoomOptions. Commas and
// backticks inside parentheses belong to the note.
std::string fieldsOfCell(const std::string& cell) {
  if (cell == "—") return "";
  std::vector<std::string> parts(1);
  int depth = 0;
  for (char c : cell) {
    if (c == '(') depth++;
    if (c == ')') depth--;
    if (c == ',' && depth == 0)
      parts.emplace_back();
    else if (depth == 0 && c != ')')
      parts.back() += c;
  }
  std::string out;
  static const std::regex field(R"(^\s*([A-Za-z]+)\s+`([^`]+)`)");
  for (auto& p : parts) {
    std::smatch m;
    if (!out.empty()) out += ", ";
    out += std::regex_search(p, m, field) ? m[1].str() + ":" + m[2].str() : "?" + p;
  }
  return out;
}

std::string fieldsOfShape(const MessageShape& s) {
  std::string out;
  for (auto& f : s.fields) out += (out.empty() ? "" : ", ") + f.name + ":" + f.type;
  return out;
}

// Rows "| 3 | CreateRoom | … |" of the message tables and "| Room | … |" of the records table.
std::map<std::string, std::string> pageRows(const std::string& page, bool records) {
  std::map<std::string, std::string> rows;
  static const std::regex message(R"(^\| (\d+) \| (\w+) \| (.*) \|$)");
  static const std::regex record(R"(^\| ([A-Z]\w+) \| (.*) \|$)");
  std::istringstream in(page);
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!records && std::regex_match(line, m, message))
      rows[m[1].str() + " " + m[2].str()] = fieldsOfCell(m[3]);
    else if (records && std::regex_match(line, m, record) && m[1] != "Record" && m[1] != "Type" && m[1] != "Limit" &&
             m[1] != "Code")
      rows[m[1]] = fieldsOfCell(m[2]);
  }
  return rows;
}

TEST(WireProtocolPage, ListsEveryMessageAndRecordAsTheCodeDeclaresThem) {
  auto page = protocolPage();
  ASSERT_FALSE(page.empty());
  auto rows = pageRows(page, false);
  std::vector<MessageShape> messages = clientMessageShapes();
  for (auto& s : serverMessageShapes()) messages.push_back(s);
  for (auto& s : messages) {
    auto key = std::to_string(s.op) + " " + s.name;
    ASSERT_TRUE(rows.count(key)) << "the page has no row for " << key;
    EXPECT_EQ(rows[key], fieldsOfShape(s)) << key;
    rows.erase(key);
  }
  EXPECT_TRUE(rows.empty()) << "rows of messages the code does not know: " << rows.begin()->first;

  auto recordRows = pageRows(page, true);
  for (auto& s : recordShapes()) {
    ASSERT_TRUE(recordRows.count(s.name)) << "the page has no row for the record " << s.name;
    EXPECT_EQ(recordRows[s.name], fieldsOfShape(s)) << s.name;
  }
}

// The hex lines of section 8, in order.
std::vector<Bytes> pageExamples(const std::string& page) {
  std::vector<Bytes> out;
  auto at = page.find("## 8. Example bytes");
  auto end = page.find("\n## 9.", at);
  std::istringstream in(page.substr(at, end - at));
  std::string line;
  bool inBlock = false;
  while (std::getline(in, line)) {
    if (line.rfind("```", 0) == 0) {
      inBlock = !inBlock;
      if (inBlock) out.emplace_back();
      continue;
    }
    if (!inBlock) continue;
    std::istringstream hex(line);
    std::string b;
    while (hex >> b) out.back().push_back(uint8_t(std::stoi(b, nullptr, 16)));
  }
  return out;
}

TEST(WireProtocolPage, ExampleBytesAreWhatTheCodecWrites) {
  auto examples = pageExamples(protocolPage());
  Table move{{"move", Value::byte(2)}, {"turn", 1}};
  std::vector<Bytes> expected = {
      encode(ClientMessage{Hello{1, "de.tovar.zarnimix", "0.1", "", "Guest1"}}),
      encode(ClientMessage{JoinRandomRoom{{{"gn", "RPS"}, {"tp", 2}}, 2}}),
      encode(ClientMessage{RaiseEvent{2, move, Receivers::Others, {}, true, true}}),
      encode(ServerMessage{Event{2, move, 1}}),
  };
  ASSERT_EQ(examples.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(examples[i], expected[i]) << "example " << i + 1;
}

}  // namespace
}  // namespace zx::wire
