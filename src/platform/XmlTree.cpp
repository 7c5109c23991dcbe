/*
 * Builds the tree without recursion: a start tag pushes an element onto a stack, text is added to
 * the top one, and an end tag pops it into its parent or, once the stack is empty, makes it the
 * root. Failures leave through one lambda, which throws with the reader's current line.
 */
#include "platform/XmlTree.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include "core/Error.h"

namespace zelvor::platform {
namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxElements = 100000;

std::string Utf8(QStringView text) { return text.toString().toStdString(); }

}  // namespace

core::XmlElement ParseXml(std::string_view document) {
    // The bytes are wrapped, not copied, so `document` must stay valid until the call returns.
    QXmlStreamReader reader(
        QByteArray::fromRawData(document.data(), static_cast<qsizetype>(document.size())));
    // Entities a document declares for itself stay small; external ones are never read.
    reader.setEntityExpansionLimit(1024);
    std::vector<core::XmlElement> open;
    std::optional<core::XmlElement> root;
    int elements = 0;
    const auto fail = [&](const std::string& why) -> core::XmlElement {
        throw core::Error("Ошибка в XML: " + why + " (строка " +
                          std::to_string(reader.lineNumber()) + ")");
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement: {
                if (root) return fail("после корневого элемента есть ещё один");
                // Tested before the push: with 64 elements open, a 65th nested start tag fails.
                if (static_cast<int>(open.size()) >= kMaxDepth)
                    return fail("слишком глубокая вложенность");
                if (++elements > kMaxElements) return fail("слишком много элементов");
                core::XmlElement element;
                element.name = Utf8(reader.qualifiedName());
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    element.attributes.emplace_back(Utf8(attribute.qualifiedName()),
                                                    Utf8(attribute.value()));
                }
                open.push_back(std::move(element));
                break;
            }
            case QXmlStreamReader::Characters:
                // Appended, because text can arrive in pieces: `a<b/>c` leaves "ac" in the parent.
                // Text outside the root is dropped.
                if (!open.empty()) open.back().text += Utf8(reader.text());
                break;
            case QXmlStreamReader::EndElement: {
                // The reader reports an end tag only for a matching open one, so the stack is not
                // empty here.
                core::XmlElement done = std::move(open.back());
                open.pop_back();
                if (open.empty()) {
                    root = std::move(done);
                } else {
                    open.back().children.push_back(std::move(done));
                }
                break;
            }
            default:
                break;
        }
    }
    // An error also ends the loop. It is tested before the root, since the document can break
    // after its root has closed.
    if (reader.hasError()) return fail(reader.errorString().toStdString());
    if (!root) return fail("нет корневого элемента");
    return std::move(*root);
}

}  // namespace zelvor::platform
