// The amounts the database computes for a CT-e, and its release for emission.
#include "Comum.h"

#include "cte/U_Cte.h"
#include "cte/U_CteDetalheMotorista.h"
#include "cte/U_CteDetalheSubContratacao.h"
#include "cte/U_CteDetalheVeiculo.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

namespace zorva {

using namespace cte_detalhe;
using campos::numeroOuZero;
using campos::vazio;

namespace {

const QString kSqlValoresCalculados = QStringLiteral(
    "SELECT ICMS_BASE_CALCULO, ICMS_VALOR, BASE_CALCULO_PIS, BASE_CALCULO_COFINS, VALOR_PIS, VALOR_COFINS,\n"
    "       DIFA_BASE_CALC_UF_DESTINO, DIFA_VALOR_ICMS_UF_DESTINO, DIFA_VALOR_ICMS_UF_INICIO,\n"
    "       DIFA_VALOR_COMBATE_POBREZA, DIFA_PERCENTUAL_PARTILHA, DIFA_PERCENTUAL_COMBATE_POBRE,\n"
    "       DIFA_ALIQUOTA_REDUCAO_UF_DEST, DIFA_ALIQUOTA_INTERESTADUAL, ICMS_BASE_ZERO,\n"
    "       VALOR_PRESTACAO_SERVICO_TOTAL, VALOR_PRESTACAO_SERV_RECEBER\n"
    "  FROM ZORVA_FIS.CTE\n"
    " WHERE ID_CTE = :id_cte");

// A complement CT-e keeps the service values typed in the editor.
const QStringList kValoresDoServico = {QStringLiteral("VALOR_PRESTACAO_SERVICO_TOTAL"),
                                       QStringLiteral("VALOR_PRESTACAO_SERV_RECEBER")};

QString avisoLocal(const char* local)
{
    return QStringLiteral("ATENÇÃO! É necessário informar o \"%1\" na aba Dados -> Geral, por favor verifique.")
        .arg(QString::fromUtf8(local));
}

} // namespace

// ---- Totals and release ----

void TF_CteDetalhe::AtualizaValoresCalculados()
{
    if (!editando())
        return;
    const auto calculados = AbreConsultaParametros(kSqlValoresCalculados, {{QStringLiteral("id_cte"), idCte()}});
    // A CT-e not saved yet has nothing computed to read back.
    if (calculados->IsEmpty())
        return;
    const bool complemento = finalidadeEscolhida() == 1;
    for (int i = 0; i < calculados->FieldCount(); ++i) {
        const db::Field& valor = calculados->Fields(i);
        if (complemento && kValoresDoServico.contains(valor.FieldName()))
            continue;
        Cte().FieldByName(valor.FieldName()).SetValue(valor.Value());
    }
    // The ICMS base read back carries the reduction stored with it.
    reducaoNaBase_.reset();
}

void TF_CteDetalhe::gravaCteSeEditando()
{
    if (!editando())
        return;
    gravaCte();
    Altera();
}

void TF_CteDetalhe::B_FecharClick(QObject*)
{
    const auto gravado = AbreConsultaParametros(
        QStringLiteral("SELECT SITUACAO, FECHADO FROM ZORVA_FIS.CTE WHERE ID_CTE = :id_cte"),
        {{QStringLiteral("id_cte"), idCte()}});
    const bool transmitido = !gravado->IsEmpty() && gravado->FieldByName(QStringLiteral("FECHADO")).AsInteger() == 1
                             && !emDigitacao(gravado->FieldByName(QStringLiteral("SITUACAO")));
    const QString jaTransmitido = QStringLiteral("Atenção! Operação não permitida, o CTe já foi transmitido!");
    if (transmitido)
        avisaEInterrompe(jaTransmitido);
    gravaCteSeEditando();

    const bool digitacao = emDigitacao(campo("SITUACAO"));
    if (digitacao) {
        const std::tuple<const char*, const char*, ui::TDBEdit*> locais[] = {
            {"ID_CIDADE_LOCAL_EMISSAO", "Local de Emissão", dbeLocalEmissaoCidade},
            {"ID_CIDADE_INICIO_PRESTACAO", "Local Início da Prestação", dbeLocalInicioPrestacaoCidade},
            {"ID_CIDADE_FIM_PRESTACAO", "Local Final da Prestação", dbeLocalFinalPrestacaoCidFINade}};
        for (const auto& [coluna, nome, codigo] : locais) {
            if (!vazio(campo(coluna)))
                continue;
            aviso(avisoLocal(nome));
            if (!codigo->hasFocus())
                focaSePuder(codigo);
            throw ui::Abort();
        }
    }
    if (vazio(campo("ID_ROTA_TRANSPORTADORA")) && digitacao && numeroOuZero(campo("FECHADO")) == 0) {
        aviso(QStringLiteral("ATENÇÃO! É necessário informar a Rota, por favor verifique."));
        if (!edtRota->hasFocus())
            focaSePuder(edtRota);
        throw ui::Abort();
    }
    if (tbsCteSubstituicao->TabVisible() && digitacao)
        validaCTeSubstituto();
    if (tbsDespesaSubContratacao->TabVisible())
        validaDespesasSubContratacao();

    const QString situacao = campo("SITUACAO").AsString();
    const QString origem = campo("ORIGEM").AsString();
    const int tipo = int(numeroOuZero(campo("TIPO_CTE")));
    if (situacao == QLatin1String("C"))
        return aviso(QStringLiteral("Atenção! Operação não permitida, o CTe está cancelado!"));
    if (origem == QLatin1String("V") && tipo != 3)
        return aviso(
            QStringLiteral("Atenção! Operação não permitida, CTe gerado automaticamente através de uma viagem!"));
    if (!digitacao)
        return aviso(jaTransmitido);
    if (tipo == 3 && Console().v_origem != QLatin1String("S"))
        return aviso(QStringLiteral("Operação não permitida. Para a Operação de Substituir um CTe, será permitida "
                                    "somente no Cadastro de Viagem!"));
    zorva::VerificaMotoristasBloqueados(*Q_CteMotorista);
    zorva::VerificaVeiculosBloqueados(*Q_CteVeiculo);
    validaLimiteCredito();

    const qint64 id = idCte();
    Console().fecharReabrirCTe(numeroOuZero(campo("FECHADO")) == 1 ? QStringLiteral("R") : QStringLiteral("F"), id);
    // Released (or returned to typing) by the user: a new CT-e a row group stored first is his
    // now, and leaving the editor must not offer to remove it.
    novoGravadoAntes_ = false;
    db::Dataset& lista = Cte();
    lista.Close();
    lista.Open();
    // The list no longer holding the CT-e leaves nothing for the editor to show.
    if (!lista.Locate(QStringLiteral("ID_CTE"), id)) {
        Close();
        return;
    }
    lista.Edit();
    atualizaBotaoLiberar();
    const bool substitutoDeViagem = origem == QLatin1String("V") && tipo == 3;
    if (substitutoDeViagem) {
        dbeFinalidadeEmissao->setEnabled(false);
        dbeChaveAcessoReferenciada->setEnabled(false);
    } else if (numeroOuZero(campo("FECHADO")) == 0) {
        dbeFinalidadeEmissao->setEnabled(true);
        dbeChaveAcessoReferenciada->setEnabled(true);
    }
    db::Dataset& observacoes = *Console().Q_Observacoes;
    observacoes.Close();
    observacoes.Open();
    observacoes.Edit();
}

void TF_CteDetalhe::validaDespesasSubContratacao()
{
    zorva::validaDespesasSubContratacao(Cte(), *Q_SubContratacao, [this] {
        if (!tbsDespesaSubContratacao->TabVisible())
            return;
        pcPrincipal->setActivePage(tbsTransporte);
        pcTransporte->setActivePage(tbsDespesaSubContratacao);
    });
}

} // namespace zorva
