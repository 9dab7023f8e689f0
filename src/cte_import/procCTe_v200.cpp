#include "procCTe_v200.h"

#include <QHash>
#include <QStringList>
#include <cstring>

namespace zorva::cte_import {

const char* const kNamespaceCTe = "http://www.portalfiscal.inf.br/cte";

ErroImportacaoCTe::ErroImportacaoCTe(const QString& mensagem)
    : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem)
{
}

namespace {

enum class TipoMembro { Atributo, Texto, No, Lista };

struct Membro {
    TipoMembro tipo;
    // The class of a typed child, or of the items of a repeated child (null: plain elements).
    const struct Classe* classe = nullptr;
};

struct Classe {
    QString nome;
    TipoClasseNo tipo;
    QHash<QString, Membro> membros;
};

// The model, built once from the table: each class with its members resolved to classes.
class Modelo {
public:
    static const Modelo& instancia()
    {
        static const Modelo modelo;
        return modelo;
    }

    const Classe* classe(const QString& nome) const
    {
        const auto it = classes_.find(nome);
        return it == classes_.end() ? nullptr : &it.value();
    }

private:
    Modelo()
    {
        const auto& tabela = TabelaNosCTe();
        for (const ClasseNoCTe& linha : tabela)
            classes_.insert(QString::fromLatin1(linha.classe), Classe{QString::fromLatin1(linha.classe), linha.tipo, {}});
        // The class of an element at a place: "element<TXMLParent" -> node class.
        QHash<QString, const Classe*> porLugar;
        for (const ClasseNoCTe& linha : tabela) {
            if (linha.tipo == TipoClasseNo::Lista)
                continue;
            for (const QString& lugar : QString::fromLatin1(linha.lugares).split(u' ', Qt::SkipEmptyParts))
                porLugar.insert(lugar, &existente(QString::fromLatin1(linha.classe)));
        }
        for (const ClasseNoCTe& linha : tabela) {
            Classe& classe = existente(QString::fromLatin1(linha.classe));
            for (const QString& membro : QString::fromLatin1(linha.membros).split(u' ', Qt::SkipEmptyParts)) {
                if (membro.startsWith(u'@')) {
                    classe.membros.insert(membro.mid(1), {TipoMembro::Atributo});
                } else if (const qsizetype igual = membro.indexOf(u'='); igual > 0) {
                    classe.membros.insert(membro.left(igual), {TipoMembro::No, &existente(membro.mid(igual + 1))});
                } else if (const qsizetype asterisco = membro.indexOf(u'*'); asterisco > 0) {
                    const QString elemento = membro.left(asterisco);
                    classe.membros.insert(elemento,
                                          {TipoMembro::Lista, porLugar.value(elemento + u'<' + classe.nome)});
                } else {
                    classe.membros.insert(membro, {TipoMembro::Texto});
                }
            }
        }
    }

    // The table names only its own classes; the hash is complete before any is looked up, so the
    // addresses taken stay valid.
    Classe& existente(const QString& nome)
    {
        const auto it = classes_.find(nome);
        if (it == classes_.end())
            throw std::logic_error("the model names a class it does not have: " + nome.toStdString());
        return it.value();
    }

    QHash<QString, Classe> classes_;
};

const Classe* classeDe(const void* classe)
{
    return static_cast<const Classe*>(classe);
}

// Element names are compared exactly, by qualified or by local name.
bool mesmoNome(const pugi::xml_node& no, const char* nome)
{
    if (std::strcmp(no.name(), nome) == 0)
        return true;
    const char* doisPontos = std::strchr(no.name(), ':');
    return doisPontos && std::strcmp(doisPontos + 1, nome) == 0;
}

// The member of the node's class; a node read by name (no class) has any text child.
const Membro* membro(const void* classe, const char* nome, TipoMembro tipo)
{
    if (!classe)
        return nullptr;
    const auto it = classeDe(classe)->membros.find(QString::fromLatin1(nome));
    const bool tipoCerto = it != classeDe(classe)->membros.end() &&
                           (it->tipo == tipo || (tipo == TipoMembro::Lista && classeDe(classe)->tipo == TipoClasseNo::Colecao));
    if (!tipoCerto)
        throw std::logic_error("the class " + classeDe(classe)->nome.toStdString() + " has no such member: " + nome);
    return &it.value();
}

} // namespace

NoCTe::NoCTe(pugi::xml_node no, const void* classe, QString caminho)
    : no_(no), classe_(classe), caminho_(std::move(caminho))
{
}

QString NoCTe::classe() const
{
    return classe_ ? classeDe(classe_)->nome : QString();
}

pugi::xml_node NoCTe::filho(const char* nome) const
{
    for (pugi::xml_node filho = no_.first_child(); filho; filho = filho.next_sibling())
        if (filho.type() == pugi::node_element && mesmoNome(filho, nome))
            return filho;
    return {};
}

QString NoCTe::caminhoDe(const char* nome) const
{
    return caminho_ + u'/' + QString::fromLatin1(nome);
}

QString NoCTe::atributo(const char* nome) const
{
    if (classe_)
        membro(classe_, nome, TipoMembro::Atributo);
    for (const pugi::xml_attribute& a : no_.attributes())
        if (std::strcmp(a.name(), nome) == 0)
            return QString::fromUtf8(a.value());
    return {};
}

QString NoCTe::texto(const char* nome) const
{
    membro(classe_, nome, TipoMembro::Texto);
    const pugi::xml_node achado = filho(nome);
    return achado ? xml::text(achado) : QString();
}

NoCTe NoCTe::no(const char* nome) const
{
    const Membro* m = membro(classe_, nome, TipoMembro::No);
    return NoCTe(filho(nome), m ? m->classe : nullptr, caminhoDe(nome));
}

std::vector<NoCTe> NoCTe::lista(const char* nome) const
{
    const Membro* m = membro(classe_, nome, TipoMembro::Lista);
    std::vector<NoCTe> itens;
    int posicao = 0;
    for (pugi::xml_node filho = no_.first_child(); filho; filho = filho.next_sibling())
        if (filho.type() == pugi::node_element && mesmoNome(filho, nome))
            itens.push_back(NoCTe(filho, m ? m->classe : nullptr,
                                  caminhoDe(nome) + QStringLiteral("[%1]").arg(++posicao)));
    return itens;
}

NoCTe NoCTe::porNome(const char* nome) const
{
    const pugi::xml_node achado = filho(nome);
    return achado ? NoCTe(achado, nullptr, caminhoDe(nome)) : NoCTe(pugi::xml_node(), nullptr, caminhoDe(nome));
}

std::unique_ptr<pugi::xml_document> CarregaDocumentoCTe(const QByteArray& conteudo)
{
    if (conteudo.size() > kTamanhoMaximoArquivoCTe)
        throw ErroImportacaoCTe(QStringLiteral("O arquivo tem %1 bytes; o maior aceito tem %2 bytes.")
                                    .arg(conteudo.size())
                                    .arg(kTamanhoMaximoArquivoCTe));
    try {
        return xml::parse(conteudo);
    } catch (const xml::XmlError& e) {
        throw ErroImportacaoCTe(QStringLiteral("O arquivo não é um XML válido: %1").arg(e.message()));
    }
}

NoCTe BindCteProcDocument(const pugi::xml_document& documento)
{
    const pugi::xml_node raiz = documento.document_element();
    const bool nomeCerto = raiz && mesmoNome(raiz, "cteProc");
    const QString espaco = raiz ? xml::namespaceUri(raiz) : QString();
    if (!nomeCerto || espaco != QLatin1String(kNamespaceCTe)) {
        const QString nome = raiz ? QString::fromUtf8(raiz.name()) : QString();
        throw ErroImportacaoCTe(
            QStringLiteral("O elemento raiz \"%1\"%2 não é um CT-e processado (\"cteProc\" de %3).")
                .arg(nome,
                     espaco.isEmpty() ? QStringLiteral(" sem namespace") : QStringLiteral(" de %1").arg(espaco),
                     QLatin1String(kNamespaceCTe)));
    }
    return NoCTe(raiz, Modelo::instancia().classe(QStringLiteral("TXMLCteProc")), QStringLiteral("cteProc"));
}

} // namespace zorva::cte_import
