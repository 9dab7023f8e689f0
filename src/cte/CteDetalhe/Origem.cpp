// The origin CT-e of a complement, substitute or annulment CT-e: the four access-key fields and
// the load of the authorised CT-e of a key into the CT-e being edited (header, parties, places,
// taxes and child rows).
#include "Comum.h"

#include "cte/U_Cte.h"

#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QPointer>

namespace zorva {

// The key a key field held when the user entered it ("0" when empty) and when he left it.
QString chaveAcessoOld;
QString chaveAcessoNew;

namespace {

using campos::numeroOuZero;
using campos::vazio;

// The authorised CT-e of an access key, of any company, with the codes of its parties and
// places and the captions the editor shows beside them.
const QString kSqlChaveAcesso = QStringLiteral(
    "SELECT C.*, REM.CODIGO_ENTIDADE REM_CODIGO_ENTIDADE, DEST.CODIGO_ENTIDADE DEST_CODIGO_ENTIDADE,\n"
    "       REC.CODIGO_ENTIDADE RECEBEDOR_CODIGO_ENTIDADE, EXPE.CODIGO_ENTIDADE EXPEDIDOR_CODIGO_ENTIDADE,\n"
    "       TOM.CODIGO_ENTIDADE TOMADOR_CODIGO_ENTIDADE, EMIT.CODIGO_ENTIDADE EMITENTE_CODIGO_ENTIDADE,\n"
    "       TOM.NOME NOME_TOMADOR_ENT, CLE.CODIGO CIDADE_LOCAL_EMISSAO_CODIGO,\n"
    "       CIP.CODIGO CIDADE_INICIO_PRESTACAO_CODIGO, CFP.CODIGO CIDADE_FINAL_PRESTACAO_CODIGO,\n"
    "       NAT.NOME NOME_CFOP, ST.DESCRICAO DESCRICAO_SITUACAO_TRIBUTARIA, SPC.DESCRICAO DESCSITUACAOPISCOFINS,\n"
    "       CAT.DESCRICAO DESC_CATEGORIA_CTE\n"
    "  FROM ZORVA_FIS.CTE C\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE EMIT ON EMIT.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE REM ON REM.ID_ENTIDADE = C.REMETENTE_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE DEST ON DEST.ID_ENTIDADE = C.DESTINATARIO_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE TOM ON TOM.ID_ENTIDADE = C.TOMADOR_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE REC ON REC.ID_ENTIDADE = C.RECEBEDOR_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE EXPE ON EXPE.ID_ENTIDADE = C.EXPEDIDOR_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_FIN.CIDADE CLE ON CLE.ID_CIDADE = C.ID_CIDADE_LOCAL_EMISSAO\n"
    "  LEFT JOIN ZORVA_FIN.CIDADE CIP ON CIP.ID_CIDADE = C.ID_CIDADE_INICIO_PRESTACAO\n"
    "  LEFT JOIN ZORVA_FIN.CIDADE CFP ON CFP.ID_CIDADE = C.ID_CIDADE_FIM_PRESTACAO\n"
    "  LEFT JOIN ZORVA_MAT.NATUREZA_OPERACAO NAT ON NAT.CODIGO_NATUREZA_OPERACAO = C.CFOP\n"
    "  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA ST ON ST.CODIGO_SITUACAO_TRIBUTARIA = C.ICMS_CST\n"
    "  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SPC\n"
    "         ON SPC.CODIGO_SITUACAO_PIS_COFINS = C.SITUACAO_TRIBUTARIA_PIS_COFINS\n"
    "  LEFT JOIN ZORVA_FIS.CATEGORIA_CTE CAT ON CAT.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE\n"
    " WHERE C.CHAVE_ACESSO = :CHAVE_ACESSO AND C.SITUACAO = 'A'");

// A child group that the load replaces with the origin's rows: its table, the rows of a CT-e
// it holds, its key and sequence and the columns copied.
struct GrupoOrigem {
    const char* tabela;
    const char* condicao;
    const char* chave;
    const char* sequencia;
    std::vector<const char*> colunas;
    // The CT-e's own rows are removed first; the insurance rows are only added.
    bool substitui;
};

const GrupoOrigem kServicos = {"ZORVA_FIS.CTE_SERVICO_COMPONENTE", "", "ID_CTE_SERVICO",
                               "zorva_fis.sq_cte_servico_componente", {"ID_COMPONENTE_TRANSPORTE", "VALOR"}, true};

const GrupoOrigem kGruposOrigem[] = {
    {"ZORVA_FIS.CTE_CARGA", "", "ID_CTE_CARGA", "zorva_fis.sq_cte_carga",
     {"CODIGO_UNIDADE_MEDIDA", "QUANTIDADE", "TIPO_MEDIDA"}, true},
    {"ZORVA_FIS.CTE_DOCUMENTO", " AND NFE_CHAVE_ACESSO IS NOT NULL", "ID_CTE_DOCUMENTO", "zorva_fis.sq_cte_documento",
     {"NFE_CHAVE_ACESSO", "NFE_PIN", "MODELO_DOCUMENTO", "INSCRICAO_ESTADUAL", "CNPJ"}, true},
    {"ZORVA_FIS.CTE_DOCUMENTO", " AND NFE_CHAVE_ACESSO IS NULL", "ID_CTE_DOCUMENTO", "zorva_fis.sq_cte_documento",
     {"NUMERO", "DATA_EMISSAO", "VALOR_TOTAL", "DATA_PREVISAO_ENTREGA", "MODELO_DOCUMENTO"}, true},
    {"ZORVA_FIS.CTE_SEGURO", "", "ID_CTE_SEGURO", "zorva_fis.SQ_CTE_SEGURO",
     {"RESPONSAVEL_SEGURO", "NOME_SEGURADORA", "ID_SEGURADORA", "NUMERO_APOLICE", "NUMERO_AVERBACAO", "VALOR_CARGA"},
     false},
    {"ZORVA_FIS.CTE_VEICULO", "", "ID_CTE_VEICULO", "zorva_fis.sq_cte_veiculo",
     {"CODIGO_EQUIPAMENTO", "PLACA_VEICULO", "UF", "RENAVAM", "TARA_KG", "CAPACIDADE_KG", "CAPACIDADE_M3",
      "TIPO_PROPRIEDADE_VEICULO", "TIPO_PROPRIETARIO", "CNPJ_CPF_PROPRIETARIO", "RNTRC_PROPRIETARIO",
      "RAZAO_SOCIAL_PROPRIETARIO", "INSCRICAO_PROPRIETARIO", "UF_PROPRIETARIO"},
     true},
    {"ZORVA_FIS.CTE_MOTORISTA", "", "ID_CTE_MOTORISTA", "zorva_fis.sq_cte_motorista", {"CODIGO_MOTORISTA", "CPF", "NOME"},
     true},
};

// The origin's rows of a group become the CT-e's, each under a new key of the group's sequence.
void copiaGrupo(const GrupoOrigem& grupo, qint64 origem, qint64 destino)
{
    db::Connection& base = BaseDados();
    const QString tabela = QLatin1String(grupo.tabela);
    const QString condicao = QLatin1String(grupo.condicao);
    if (grupo.substitui)
        db::Query::run(base, QStringLiteral("DELETE FROM %1 WHERE ID_CTE = :id%2").arg(tabela, condicao),
                       {{QStringLiteral("id"), destino}});
    QStringList colunas;
    for (const char* coluna : grupo.colunas)
        colunas << QLatin1String(coluna);
    const auto linhas = AbreConsultaParametros(QStringLiteral("SELECT %1 FROM %2 WHERE ID_CTE = :id%3 ORDER BY %4")
                                                   .arg(colunas.join(QLatin1String(", ")), tabela, condicao,
                                                        QLatin1String(grupo.chave)),
                                               {{QStringLiteral("id"), origem}});
    const QString insere = QStringLiteral("INSERT INTO %1 (%2, ID_CTE, %3) VALUES (:chave, :id_cte, :%4)")
                               .arg(tabela, QLatin1String(grupo.chave), colunas.join(QLatin1String(", ")),
                                    colunas.join(QLatin1String(", :")));
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        ParametrosConsulta valores{{QStringLiteral("chave"), ProximoValorSequencia(QLatin1String(grupo.sequencia))},
                                   {QStringLiteral("id_cte"), destino}};
        for (const QString& coluna : colunas) {
            const db::Field& valor = linhas->FieldByName(coluna);
            // An insurer is a key: none rather than 0.
            const bool semSeguradora = coluna == QLatin1String("ID_SEGURADORA") && numeroOuZero(valor) <= 0;
            valores.emplace_back(coluna, semSeguradora ? QVariant() : valor.Value());
        }
        db::Query::run(base, insere, valores);
    }
}

// The key field whose key chaveAcessoOld holds.
QPointer<ui::TDBEdit> campoEntrado;

// A field can hold the focus without having been entered (the page it is on came up with the
// focus in it): its key then is the one the CT-e had before the user typed.
void lembraChaveNaoEntrada(ui::TDBEdit* chave, const db::Field& coluna)
{
    if (campoEntrado == chave)
        return;
    const QVariant antes = coluna.OldValue();
    chaveAcessoOld = antes.toString().trimmed().isEmpty() ? QStringLiteral("0") : antes.toString();
    campoEntrado = chave;
}

} // namespace

// ---- The key fields ----

void TF_CteDetalhe::criaConsultaChaveAcesso()
{
    Q_ChaveAcesso = CriaConsultaTela(this, QStringLiteral("Q_ChaveAcesso"), kSqlChaveAcesso);
}

void TF_CteDetalhe::ligaChavesAcesso()
{
    dbeChaveAcessoReferenciada->OnEnter = ui::handler(this, &TF_CteDetalhe::dbeChaveAcessoReferenciadaEnter);
    DBEdit100->OnEnter = ui::handler(this, &TF_CteDetalhe::DBEdit100Enter);
    dbeChaveAcessoSubstituido->OnEnter = ui::handler(this, &TF_CteDetalhe::dbeChaveAcessoSubstituidoEnter);
    dbeChaveAcessoAnulado->OnEnter = ui::handler(this, &TF_CteDetalhe::dbeChaveAcessoAnuladoEnter);
    dbeChaveAcessoReferenciada->OnExit = ui::handler(this, &TF_CteDetalhe::dbeChaveAcessoReferenciadaExit);
    DBEdit100->OnExit = ui::handler(this, &TF_CteDetalhe::DBEdit100Exit);
    dbeChaveAcessoSubstituido->OnExit = ui::handler(this, &TF_CteDetalhe::dbeChaveAcessoSubstituidoExit);
    dbeChaveAcessoAnulado->OnExit = ui::handler(this, &TF_CteDetalhe::dbeChaveAcessoAnuladoExit);
}

void TF_CteDetalhe::entraChaveAcesso(ui::TDBEdit* chave)
{
    const db::Field& coluna = campo(chave->DataField().toLatin1().constData());
    chaveAcessoOld = vazio(coluna) ? QStringLiteral("0") : coluna.AsString();
    campoEntrado = chave;
}

void TF_CteDetalhe::saiChaveAcesso(ui::TDBEdit* chave, const char* gemea)
{
    const db::Field& coluna = campo(chave->DataField().toLatin1().constData());
    chaveAcessoNew = coluna.AsString();
    lembraChaveNaoEntrada(chave, coluna);
    if (vazio(coluna) || chaveAcessoNew == chaveAcessoOld)
        return;
    if (chaveAcessoOld != QLatin1String("0")
        && ui::MessageDlg(QStringLiteral("A Chave de Acesso foi alterada. Deseja atualizar os dados do CTE?"),
                          ui::mtWarning, ui::mbYes | ui::mbNo)
               != ui::mrYes)
        return;
    campo(gemea).SetValue(chaveAcessoNew);
    dados_cte_origem(chaveAcessoNew);
}

void TF_CteDetalhe::dbeChaveAcessoReferenciadaEnter(QObject*)
{
    entraChaveAcesso(dbeChaveAcessoReferenciada);
}

void TF_CteDetalhe::DBEdit100Enter(QObject*)
{
    entraChaveAcesso(DBEdit100);
}

void TF_CteDetalhe::dbeChaveAcessoSubstituidoEnter(QObject*)
{
    entraChaveAcesso(dbeChaveAcessoSubstituido);
}

void TF_CteDetalhe::dbeChaveAcessoAnuladoEnter(QObject*)
{
    entraChaveAcesso(dbeChaveAcessoAnulado);
}

void TF_CteDetalhe::dbeChaveAcessoReferenciadaExit(QObject*)
{
    switch (finalidadeEscolhida()) {
    case 3:
        saiChaveAcesso(dbeChaveAcessoReferenciada, "CTESUB_CH_ACESSO_CTE_ORIGINAL");
        break;
    case 1:
        saiChaveAcesso(dbeChaveAcessoReferenciada, "CHAVE_ACESSO_COMPLEMENTO");
        break;
    default:
        chaveAcessoNew = campo("CHAVE_ACESSO_REFERENCIADO").AsString();
    }
}

void TF_CteDetalhe::DBEdit100Exit(QObject*)
{
    if (finalidadeEscolhida() == 1)
        saiChaveAcesso(DBEdit100, "CHAVE_ACESSO_REFERENCIADO");
    else
        chaveAcessoNew = campo("CHAVE_ACESSO_COMPLEMENTO").AsString();
}

void TF_CteDetalhe::dbeChaveAcessoSubstituidoExit(QObject*)
{
    if (finalidadeEscolhida() == 3)
        saiChaveAcesso(dbeChaveAcessoSubstituido, "CHAVE_ACESSO_REFERENCIADO");
    else
        chaveAcessoNew = campo("CTESUB_CH_ACESSO_CTE_ORIGINAL").AsString();
}

// The annulled CT-e's key loads at once, without a question.
void TF_CteDetalhe::dbeChaveAcessoAnuladoExit(QObject*)
{
    const db::Field& coluna = campo("CTEANU_CH_ACESSO_ANULADA");
    chaveAcessoNew = coluna.AsString();
    lembraChaveNaoEntrada(dbeChaveAcessoAnulado, coluna);
    if (!ui::CanFocus(dbeChaveAcessoAnulado) || finalidadeEscolhida() != 2 || vazio(coluna)
        || chaveAcessoNew == chaveAcessoOld)
        return;
    campo("CHAVE_ACESSO_REFERENCIADO").SetValue(chaveAcessoNew);
    dados_cte_origem(chaveAcessoNew);
}

// ---- The load ----

void TF_CteDetalhe::dados_cte_origem(const QString& p_chave_acesso)
{
    Q_ChaveAcesso->Close();
    Q_ChaveAcesso->ParamByName(QStringLiteral("CHAVE_ACESSO")).SetValue(p_chave_acesso);
    Q_ChaveAcesso->Open();
    if (Q_ChaveAcesso->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("ATENÇÃO. Chave de Acesso não encontrada ou o CTe não esta autorizado"),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    copiaCabecalhoOrigem();
    gravaCteSeEditando();
    mostraPrimeirasPaginas();
    copiaGruposOrigem();
    reabreListas();
    marcaSubstituicao(*Q_ChaveAcesso);
    configuraPelaFinalidade();
    if (numeroOuZero(campo("TIPO_CTE")) == 2)
        pcDados->setActivePage(tbsCteAnulacaoValores);
}

bool TF_CteDetalhe::complemento() const
{
    return numeroOuZero(campo("TIPO_CTE")) == 1;
}

void TF_CteDetalhe::copiaCabecalhoOrigem()
{
    const db::Dataset& origem = *Q_ChaveAcesso;
    const auto valorOrigem = [&origem](const char* nome) -> const db::Field& { return origem.FieldByName(QLatin1String(nome)); };
    const auto copia = [&](std::initializer_list<const char*> colunas) {
        for (const char* coluna : colunas)
            campo(coluna).SetValue(valorOrigem(coluna).Value());
    };
    const auto comoNumero = [&](const char* coluna) { campo(coluna).SetValue(numeroOuZero(valorOrigem(coluna))); };

    comoNumero("ID_CATEGORIA_CTE");
    copia({"SERIE"});
    comoNumero("EMITENTE_ID_ENTIDADE");
    copia({"ESPECIE", "REGISTRO_CIOT"});

    copia({"REM_CODIGO_ENTIDADE"});
    edtRemetenteEntidadeExit(edtRemetenteEntidade);
    copiaEnderecoOrigem(0);
    copia({"REMETENTE_EMAIL"});
    copia({"DEST_CODIGO_ENTIDADE"});
    edtDestinatarioEntidadeExit(edtDestinatarioEntidade);
    copiaEnderecoOrigem(1);
    copia({"RETIRADA_DIFERENTE"});
    chkRetiradaDiferenteClick(chkRetiradaDiferente);
    copia({"RETIRADA_CNPJ", "RETIRADA_RAZAO_SOCIAL", "RETIRADA_CEP", "RETIRADA_ENDERECO", "RETIRADA_NUMERO",
           "RETIRADA_BAIRRO", "RETIRADA_CIDADE", "RETIRADA_UF"});
    copia({"RECEBEDOR_CODIGO_ENTIDADE"});
    edtRecebedorEntidadeExit(edtRecebedorEntidade);
    copiaEnderecoOrigem(3);
    copia({"EXPEDIDOR_CODIGO_ENTIDADE"});
    edtExpedidorEntidadeExit(edtExpedidorEntidade);
    copiaEnderecoOrigem(2);

    copia({"TOMADOR_PAPEL", "TOMADOR_CODIGO_ENTIDADE"});
    edtTomadorEntidadeExit(edtTomadorEntidade);
    rdgPapelTomadorPropertiesChange(rdgPapelTomador);
    if (numeroOuZero(campo("TOMADOR_PAPEL")) == 4)
        copiaEnderecoOrigem(4);
    copia({"NOME_TOMADOR_ENT", "TOMADOR_TIPO_ENDERECO", "TOMADOR_ID_LOCAL_ENTREGA", "TOMADOR_CEP", "TOMADOR_LOGRADOURO",
           "TOMADOR_NUMERO", "TOMADOR_BAIRRO", "TOMADOR_CIDADE", "TOMADOR_UF", "TOMADOR_PAIS"});

    copia({"MRODO_RNTRC", "MRODO_DATA_PREVISAO_ENTREGA", "MRODO_LOTACAO"});
    copia({"CIDADE_LOCAL_EMISSAO_CODIGO"});
    dbeLocalEmissaoCidadeExit(dbeLocalEmissaoCidade);
    copia({"CIDADE_INICIO_PRESTACAO_CODIGO"});
    dbeLocalInicioPrestacaoCidadeExit(dbeLocalInicioPrestacaoCidade);
    copia({"CIDADE_FINAL_PRESTACAO_CODIGO"});
    dbeLocalFinalPrestacaoCidFINadeExit(dbeLocalFinalPrestacaoCidFINade);
    campo("NUMERO_DOCUMENTO")
        .SetValue(GeraNumeroCte(campo("EMITENTE_ID_ENTIDADE").Value(), campo("SERIE").Value(),
                                campo("ESPECIE").Value(), campo("ID_CTE").Value()));

    copia({"CFOP"});
    edtImpCfopExit(edtImpCfop);
    copia({"ICMS_SIMPLES_NACIONAL"});
    rdbImpostosSimplesNacionalClick(rdbImpostosSimplesNacional);
    copia({"ICMS_CST"});
    edtImpSituacaoTributariaExit(edtImpSituacaoTributaria);
    copia({"ICMS_BASE_CALCULO", "ICMS_ALIQUOTA", "ICMS_ALIQUOTA_REDUCAO", "ICMS_VALOR"});
    copia({"SITUACAO_TRIBUTARIA_PIS_COFINS"});
    edtCodigoSituacaoPisCofinsExit(edtCodigoSituacaoPisCofins);
    copia({"BASE_CALCULO_PIS", "ALIQUOTA_PIS", "VALOR_PIS", "ALIQUOTA_COFINS", "VALOR_COFINS"});
    // A complement CT-e keeps its own values and service components.
    if (!complemento())
        copia({"VALOR_PRESTACAO_SERVICO_TOTAL", "VALOR_PRESTACAO_SERV_RECEBER"});
    copia({"VALOR_TOTAL_CARGA", "PRODUTO_PREDOMINANTE", "REMETENTE_MODELO_DOCUMENTO"});
    configuraAbasDocumentos();

    if (numeroOuZero(valorOrigem("ID_ROTA_TRANSPORTADORA")) > 0) {
        comoNumero("ID_ROTA_TRANSPORTADORA");
        edtRotaExit(edtRota);
    } else {
        campo("ID_ROTA_TRANSPORTADORA").Clear();
    }

    const double emitenteDoConsole = Console().edtEmitente->Value();
    if (emitenteDoConsole != 0)
        campo("EMITENTE_CODIGO_ENTIDADE").SetValue(qint64(emitenteDoConsole));
    edtEmitente->setReadOnly(emitenteDoConsole != 0);
    btnPesquisaEntidade->setEnabled(emitenteDoConsole == 0);
}

// The address rule of one party (index of the address table): a delivery place or a property
// of the origin becomes the party's, then the place's exit runs.
void TF_CteDetalhe::copiaEnderecoOrigem(int indice)
{
    struct Endereco {
        const char* tipo;
        const char* localEntrega;
        const char* propriedade;
        ui::TDBEdit* TF_CteDetalhe::*campoLocal;
        void (TF_CteDetalhe::*saida)(QObject*);
    };
    static const Endereco enderecos[] = {
        {"REMETENTE_TIPO_ENDERECO", "REMETENTE_ID_LOCAL_ENTREGA", "REMETENTE_ID_PROPRIEDADE_RURAL",
         &TF_CteDetalhe::edtRemetenteLocalPropriedade, &TF_CteDetalhe::edtRemetenteLocalPropriedadeExit},
        {"DESTINATARIO_TIPO_ENDERECO", "DESTINATARIO_ID_LOCAL_ENTREGA", "DESTINATARIO_ID_PROPRIEDADE",
         &TF_CteDetalhe::edtDestinatarioLocalPropriedade, &TF_CteDetalhe::edtDestinatarioLocalPropriedadeExit},
        {"EXPEDIDOR_TIPO_ENDERECO", "EXPEDIDOR_ID_LOCAL_ENTREGA", "EXPEDIDOR_ID_PROPRIEDADE", &TF_CteDetalhe::DBEdit2,
         &TF_CteDetalhe::DBEdit2Exit},
        {"RECEBEDOR_TIPO_ENDERECO", "RECEBEDOR_ID_LOCAL_ENTREGA", "RECEBEDOR_ID_PROPRIEDADE",
         &TF_CteDetalhe::edtRecebedorLocalPropriedade, &TF_CteDetalhe::edtRecebedorLocalPropriedadeExit},
        {"TOMADOR_TIPO_ENDERECO", "TOMADOR_ID_LOCAL_ENTREGA", "TOMADOR_ID_PROPRIEDADE_RURAL",
         &TF_CteDetalhe::edtTomadorLocalPropriedade, &TF_CteDetalhe::edtTomadorLocalPropriedadeExit},
    };
    const Endereco& e = enderecos[indice];
    const db::Dataset& origem = *Q_ChaveAcesso;
    const int tipo = int(numeroOuZero(origem.FieldByName(QLatin1String(e.tipo))));
    campo(e.tipo).SetValue(tipo);
    if (tipo == 0)
        return;
    const db::Field& local = origem.FieldByName(QLatin1String(e.localEntrega));
    const db::Field& propriedade = origem.FieldByName(QLatin1String(e.propriedade));
    if (tipo == 1 && !vazio(local) && vazio(propriedade))
        campo(e.localEntrega).SetValue(local.Value());
    else if (tipo == 2 && vazio(local) && !vazio(propriedade))
        campo(e.propriedade).SetValue(propriedade.Value());
    (this->*e.saida)(this->*e.campoLocal);
}

void TF_CteDetalhe::copiaGruposOrigem()
{
    const qint64 origem = Q_ChaveAcesso->FieldByName(QStringLiteral("ID_CTE")).AsInteger();
    const qint64 destino = idCte();
    {
        // Every group or none: a failure leaves the CT-e's rows as they were.
        db::TransactionGuard guarda(BaseDados());
        if (!complemento())
            copiaGrupo(kServicos, origem, destino);
        for (const GrupoOrigem& grupo : kGruposOrigem)
            copiaGrupo(grupo, origem, destino);
        guarda.commit();
    }
    reabreGrupos();
}

} // namespace zorva
