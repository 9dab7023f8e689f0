// The CT-e XML import on any bytes, as a user may pick any file: parsing, binding to the processed
// CT-e model, the checks of the access key and of the authorisation, the cargo, tax, modal and
// document readers, and the staged rows the file becomes
// (with look-ups that find nothing; no database is written). Properties: the file is either read
// or refused with ErroImportacaoCTe; a staged header has every column of the insert, in order,
// each text within its column's width; documents are numbered from 1 without gaps.
#include "FuzzCheck.h"
#include "cte_import/ImportacaoCTe.h"
#include "cte_import/ValidacaoCTe.h"
#include "platform/db/Field.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace zorva;

class SemCadastro : public cte_import::BuscasImportacaoCTe {
public:
    double BuscaEntidade(const QString&) override { return 0; }
    double Busca_UF_IBGE(const QString&) override { return 0; }
    double BuscaCidade(double) override { return 0; }
    QString BuscaPaisEmitente(const QString&, const QString&) override { return {}; }
    QString UsuarioBanco() override { return QStringLiteral("FUZZ"); }
};

void confereCabecalho(const cte_import::ValoresLinha& valores)
{
    const auto& colunas = cte_import::ColunasTempCTe();
    fuzz::check(valores.size() == colunas.size(), "staged header without every column");
    for (size_t i = 0; i < colunas.size(); ++i) {
        fuzz::check(valores[i].first == QLatin1String(colunas[i].coluna), "staged columns out of order");
        if (colunas[i].largura > 0 && valores[i].second.typeId() == QMetaType::QString)
            fuzz::check(valores[i].second.toString().size() <= colunas[i].largura, "text wider than its column");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray conteudo(reinterpret_cast<const char*>(data), qsizetype(size));
    cte_import::ImportacaoCTe importacao;
    try {
        importacao.Vincula(std::shared_ptr<pugi::xml_document>(cte_import::CarregaDocumentoCTe(conteudo)));
        (void)importacao.raiz().atributo("versao");
        try {
            const QString chave = cte_import::VerificaChaveAcesso(importacao);
            fuzz::check(chave.size() == 44, "an accepted key is not 44 digits");
            cte_import::VerificaAutorizacao(importacao, chave, true);
        } catch (const cte_import::ErroImportacaoCTe&) {
            // Not an authorised CT-e of its own key: the import stops here, the readers are
            // looked at all the same.
        }
        importacao.Reinicia();
        cte_import::ImportaCarga(importacao);
        cte_import::ImportaImpostos(importacao);
        cte_import::ImportaModal(importacao);
        cte_import::ImportaDocumentos(importacao);
        importacao.vIdTempCTe = 1;
        SemCadastro buscas;
        confereCabecalho(cte_import::ValoresTempCTe(importacao, 1, buscas));
        (void)cte_import::ValoresTempCTeCarga(importacao);
        int esperado = 0;
        for (const auto& linha : cte_import::ValoresTempCTeDocumento(importacao))
            fuzz::check(linha.front().second.toInt() == ++esperado, "documents not numbered from 1");
    } catch (const cte_import::ErroImportacaoCTe&) {
        // A file the import refuses, with its reason.
    }
    return 0;
}
