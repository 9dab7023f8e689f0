// The parties' pages, shown as staged, with the taker of its role.
#include "U_CteImportarArquivoXMLDetalhe.h"

#include "Apoio.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <array>

namespace zorva {

using namespace revisao_cte;

void TF_CteImportarArquivoXMLDetalhe::criaPartes()
{
    struct Pagina {
        const char* nome;
        const char* titulo;
        const char* prefixo; // of the controls' names
        std::array<const char*, 12> campos;
    };
    static const char* const kRotulos[] = {"Entidade", "Razão Social", "Fantasia", "CNPJ", "Incrição Estadual", "CEP",
                                           "Endereço", "Número",   "Bairro",       "Cidade", "UF",     "País"};
    static const char* const kSufixos[] = {"Entidade", "RazaoSocial", "Fantasia", "CpfCnpj", "Inscricao", "Cep",
                                           "Endereco", "Numero",      "Bairro",   "Cidade",  "Uf",        "Pais"};
    static const Pagina kPaginas[] = {
        {"tbsRemetente", "Remetente", "edtRemetente",
         {"REMETENTE_ID_ENTIDADE", "REMETENTE_RAZAO_SOCIAL", "REM_FANTASIA", "REMETENTE_CPF_CNPJ", "REMETENTE_INSCRICAO_ESTADUAL_F",
          "REMETENTE_CEP", "REMETENTE_LOGRADOURO", "REMETENTE_NUMERO", "REMETENTE_BAIRRO", "REMETENTE_CIDADE", "REMETENTE_UF",
          "REMETENTE_PAIS"}},
        {"tbsDestinatario", "Destinatário", "edtDestinatario",
         {"DESTINATARIO_ID_ENTIDADE", "DESTINATARIO_RAZAO_SOCIAL", "DEST_FANTASIA", "DESTINATARIO_CPF_CNPJ",
          "DEST_INSCRI_ESTADUAL_FORMAT", "DESTINATARIO_CEP", "DESTINATARIO_LOGRADOURO", "DESTINATARIO_NUMERO",
          "DESTINATARIO_BAIRRO", "DESTINATARIO_CIDADE", "DESTINATARIO_UF", "DESTINATARIO_PAIS"}},
        {"tbsExpedidor", "Expedidor", "edtExpedidor",
         {"EXPEDIDOR_ID_ENTIDADE", "EXPEDIDOR_RAZAO_SOCIAL", "EXPED_FANTASIA", "EXPEDIDOR_CPF_CNPJ",
          "EXPEDIDOR_INSCRICAO_ESTADUAL_F", "EXPEDIDOR_CEP", "EXPEDIDOR_ENDERECO", "EXPEDIDOR_NUMERO", "EXPEDIDOR_BAIRRO",
          "EXPEDIDOR_CIDADE", "EXPEDIDOR_UF", "EXPEDIDOR_PAIS"}},
        {"tbsRecebedor", "Recebedor", "edtRecebedor",
         {"RECEBEDOR_ID_ENTIDADE", "RECEBEDOR_RAZAO_SOCIAL", "RECEB_FANTASIA", "RECEBEDOR_CPF_CNPJ",
          "RECEBEDOR_INSCRICAO_ESTADUAL_F", "RECEBEDOR_CEP", "RECEBEDOR_ENDERECO", "RECEBEDOR_NUMERO", "RECEBEDOR_BAIRRO",
          "RECEBEDOR_CIDADE", "RECEBEDOR_UF", "RECEBEDOR_PAIS"}},
        {"tbsTomador", "Tomador", "edtTomador",
         {"ID_ENTIDADETOMA", "TOMADORRAZAOSOCIAL", "TOMADORNOMEFANTASIA", "TOMADORCPFCNPJ", "TOMADORINSCRICAOESTADUAL",
          "TOMADORCEP", "TOMADORLOGRADOURO", "TOMADORNUMERO", "TOMADORBAIRRO", "TOMADORCIDADE", "TOMADORUF", "TOMADORPAIS"}},
    };
    for (const Pagina& pagina : kPaginas) {
        auto* aba = new ui::TTabSheet(PgC_Principal, QLatin1String(pagina.nome), QString::fromUtf8(pagina.titulo));
        QWidget* dados = aba;
        // The sender's page holds its documents on a page of their own.
        if (QLatin1String(pagina.nome) == QLatin1String("tbsRemetente")) {
            tbsRemetente = aba;
            auto* caixa = new QVBoxLayout(aba);
            PgC_Remetente = new ui::TPageControl(aba, QStringLiteral("PgC_Remetente"));
            caixa->addWidget(PgC_Remetente);
            dados = tbsDadosRemetente = new ui::TTabSheet(PgC_Remetente, QStringLiteral("tbsDadosRemetente"), QStringLiteral("Remetente"));
            tbsDocumentos = new ui::TTabSheet(PgC_Remetente, QStringLiteral("tbsDocumentos"), QStringLiteral("Documentos"));
            criaDocumentos(tbsDocumentos);
            PgC_Remetente->OnChange = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::PgC_RemetenteChange);
        }
        auto* caixa = new QVBoxLayout(dados);
        auto* identificacao = new QWidget(dados);
        auto* grade = new QFormLayout(identificacao);
        caixa->addWidget(identificacao);
        auto* grupo = new ui::TGroupBox(dados, QString(), QStringLiteral("Endereço"));
        auto* endereco = new QFormLayout(grupo);
        caixa->addWidget(grupo);
        caixa->addStretch(1);
        for (size_t i = 0; i < pagina.campos.size(); ++i) {
            const bool doEndereco = i >= 5;
            campo(doEndereco ? static_cast<QWidget*>(grupo) : identificacao, doEndereco ? *endereco : *grade,
                  QLatin1String(pagina.prefixo) + QLatin1String(kSufixos[i]), QString::fromUtf8(kRotulos[i]), DS_PrincipalTMP_CTE,
                  QLatin1String(pagina.campos[i]), true)
                ->setTabStop(false);
        }
    }
    PgC_Remetente->setActivePage(tbsDadosRemetente);
}

} // namespace zorva
