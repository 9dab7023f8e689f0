-- Financial parameters of each company. ENVIAR_EMAIL_BOLETO: 1 to send the boletos with the
-- electronic documents' e-mails.
CREATE TABLE ZORVA_FIN.PARAMETROS (
    CODIGO_EMPRESA       NUMBER(4) NOT NULL PRIMARY KEY,
    ENVIAR_EMAIL_BOLETO  NUMBER(1),
    -- Payable titles: the default local company, the longest due term of a title with a cost split,
    -- whether visaed or approved titles may be changed, and the shortest due term.
    CODIGO_EMPRESA_LOCAL_TIT_PAGAR  NUMBER(4),
    DIAS_VENCIMENTO_FUTURO_PAGAR    NUMBER(5),
    ALTERA_TITULO_PAGAR             NUMBER(1),
    DIAS_MINIMO_VENCIMENTO          NUMBER(5),
    -- The text template of the boleto e-mails, and whether boletos print the delivery receipt.
    ID_AUTO_TEXTO                  NUMBER(10),
    IMPRIME_COMPROVANTE_ENTREGA    NUMBER(1),
    CAMINHO_IMAGENS_COBREBEMX      VARCHAR2(200),
    -- The company's collection species (0: none, the emission date is then the movement date).
    CODIGO_ESPECIE_COBRANCA  NUMBER(10),
    JUROS_MORA               NUMBER(15,4),
    OBRIG_APROV_RECEBER_MANUAIS  NUMBER(1),
    -- 1: a new title needs a cost object.
    OBRIGATORIO_OBJETO_CUSTO  NUMBER(1),
    -- The highest collection instruction the instructions screen offers; Null offers all.
    CODIGO_INSTRUCAO_COBRANCA  NUMBER(10),
    -- Settlement of receivables: the ledger accounts proposed for the two surcharges and the two
    -- discounts, what each one takes (fine, interest, early-payment discount, abatement; on when 1)
    -- and whether the user may change each amount and account (1).
    REC_ACRESCIMO1               NUMBER(10),
    REC_ACRESCIMO2               NUMBER(10),
    REC_DESCONTO1                NUMBER(10),
    REC_DESCONTO2                NUMBER(10),
    REC_ACRESCIMO1_MULTA         NUMBER(1),
    REC_ACRESCIMO1_MORA          NUMBER(1),
    REC_ACRESCIMO2_MULTA         NUMBER(1),
    REC_ACRESCIMO2_MORA          NUMBER(1),
    REC_DESCONTO1_DESCONTO_ATE   NUMBER(1),
    REC_DESCONTO1_ABATIMENTO     NUMBER(1),
    REC_DESCONTO2_DESCONTO_ATE   NUMBER(1),
    REC_DESCONTO2_ABATIMENTO     NUMBER(1),
    REC_ACRESCIMO1_PERMITE_VALOR NUMBER(1),
    REC_ACRESCIMO2_PERMITE_VALOR NUMBER(1),
    REC_DESCONTO1_PERMITE_VALOR  NUMBER(1),
    REC_DESCONTO2_PERMITE_VALOR  NUMBER(1),
    REC_ACRESCIMO1_PERMITE_CONTA NUMBER(1),
    REC_ACRESCIMO2_PERMITE_CONTA NUMBER(1),
    REC_DESCONTO1_PERMITE_CONTA  NUMBER(1),
    REC_DESCONTO2_PERMITE_CONTA  NUMBER(1),
    -- The title species of a pre-dated cheque received.
    SEQUENCIAL_ESPECIE_CHEQUE  NUMBER(10),
    -- The occurrence type that compensates an advance title.
    OCORRENCIA_ADIANTAMENTO      NUMBER(10),
    -- The collection instructions a goods return gives: a partial and a full return (by the bank,
    -- or by deposit for a species without electronic collection), a bonus, a classification and an
    -- abatement on another sale, sent to the bank or not.
    CODIGO_INSTRUCAO_PARCIAL       NUMBER(10),
    CODIGO_INSTRUCAO_INTEGRAL      NUMBER(10),
    INSTRUCAO_PARCIAL_DEPOSITO     NUMBER(10),
    INSTRUCAO_INTEGRAL_DEPOSITO    NUMBER(10),
    CODIGO_BONIFICACAO             NUMBER(10),
    CLASSIFICACAO_SEM_ENVIO        NUMBER(10),
    CLASSIFICACAO_COM_ENVIO        NUMBER(10),
    DEVOLUCAO_OUTRA_VENDA_S_ENVIO  NUMBER(10),
    DEVOLUCAO_OUTRA_VENDA_C_ENVIO  NUMBER(10)
);
