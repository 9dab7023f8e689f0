#pragma once
// The processed CT-e document ("cteProc": the signed "CTe" and the authority's "protCTe") read
// through the classes of the layout 2.00 model. Files of layout 3.00 are read through the same
// model: an element found at the same place under the same name is read through its class, an
// element the model does not know stays unseen, and a member the file lacks reads as empty text.
// The three 3.00 groups the model lacks ("toma3", "rodo", the complemented CT-e's "chCTe") are
// read by name.
//
// Reading never changes the document, so the file's own bytes are what the import stores.
#include "platform/xml/Xml.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zorva::cte_import {

// The namespace the published CT-e schemas share.
extern const char* const kNamespaceCTe;
// Files larger than this are refused before they are parsed.
constexpr qsizetype kTamanhoMaximoArquivoCTe = 4 * 1024 * 1024;

// A file the import cannot read: not XML, not a processed CT-e, a value that is not what its
// element holds. The text names the element.
class ErroImportacaoCTe : public std::runtime_error {
public:
    explicit ErroImportacaoCTe(const QString& mensagem);
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

enum class TipoClasseNo { No, Lista, Colecao };

// One class of the model: its kind, the places of its element ("element<TXMLParent", the document
// element without a parent) and its members in accessor order ("@attribute", "text",
// "child=TXMLClass", "repeated*TXMLListClass").
struct ClasseNoCTe {
    const char* classe;
    TipoClasseNo tipo;
    const char* lugares;
    const char* membros;
};
const std::vector<ClasseNoCTe>& TabelaNosCTe();

// One element of the document seen through its class; a default or absent node reads every member
// as empty text. Asking a class for a member it does not have is a fault of the calling code and
// throws std::logic_error.
class NoCTe {
public:
    NoCTe() = default;

    bool existe() const { return bool(no_); }
    // The model class ("TXMLIde"); empty for a node read by name.
    QString classe() const;
    // The element's place from the document element, for messages ("cteProc/CTe/infCte/ide").
    const QString& caminho() const { return caminho_; }
    const pugi::xml_node& xml() const { return no_; }

    QString atributo(const char* nome) const;
    // A text child; a node read by name gives any child's text.
    QString texto(const char* nome) const;
    // The place of a member, for messages.
    QString caminhoDe(const char* nome) const;
    // A typed child (absent: an empty node of that class).
    NoCTe no(const char* nome) const;
    // The items of a repeated child, in document order.
    std::vector<NoCTe> lista(const char* nome) const;
    // A child the model does not know, found without being created: absent when the file lacks it.
    NoCTe porNome(const char* nome) const;

private:
    friend NoCTe BindCteProcDocument(const pugi::xml_document& documento);
    NoCTe(pugi::xml_node no, const void* classe, QString caminho);
    pugi::xml_node filho(const char* nome) const;

    pugi::xml_node no_;
    const void* classe_ = nullptr;
    QString caminho_;
};

// Parses a file's bytes (the byte-order mark or the declaration names the encoding; no DTD, no
// entity expansion; at most kTamanhoMaximoArquivoCTe bytes).
std::unique_ptr<pugi::xml_document> CarregaDocumentoCTe(const QByteArray& conteudo);
// The document element as "cteProc" of the CT-e namespace; anything else is refused.
NoCTe BindCteProcDocument(const pugi::xml_document& documento);

} // namespace zorva::cte_import
