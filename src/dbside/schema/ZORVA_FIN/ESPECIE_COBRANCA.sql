-- Collection species: TIPO 'AV' cash, 'CH' cheque, 'CA' store credit, 'CO' boleto, 'CT' card ...
CREATE TABLE ZORVA_FIN.ESPECIE_COBRANCA (
    CODIGO_ESPECIE  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO       VARCHAR2(60),
    TIPO            VARCHAR2(2),
    -- The card acquirer whose API settles a card species (ZORVA_FIN.CREDENCIADORA_CARTAO).
    TIPO_INTEGRACAO_API  VARCHAR2(30),
    -- The boleto settings of a boleto species: its carteira with the code printed and the bank's species
    -- code, protest days, fine and daily interest percentages, acceptance, and "O" in
    -- IMPRESSAO_VENCIMENTO_FAT to print the original due date.
    CARTEIRA                       VARCHAR2(10),
    CARTEIRA_IMPRESSAO             VARCHAR2(10),
    ESPECIE_BOLETO                 VARCHAR2(5),
    TIPO_COBRANCA_CARTEIRA         NUMBER(1),
    DIAS_PROTESTO                  NUMBER(4),
    COBRANCA_REGISTRADA            NUMBER(1),
    TIPO_IDENTIFICADOR_BOLETO      NUMBER(2),
    ACEITE_COBRANCA                VARCHAR2(1),
    MULTA                          NUMBER(7,4),
    PERCENTUAL_MORA_DIARIA         NUMBER(7,4),
    IMPRESSAO_VENCIMENTO_FAT       VARCHAR2(1),
    NAO_EMITE_BOLETO_FATURAMENTO   NUMBER(1),
    -- A boleto species ('CO') charges through its bank, with its daily-interest and fine rates.
    CODIGO_BANCO            NUMBER(5),
    -- The registered API (ZORVA_MAT.INTEGRACAO_API) of a card species' checkout.
    ID_INTEGRACAO_API       NUMBER(10),
    -- 1 when the bank collects the species electronically.
    COBRANCA_ELETRONICA  NUMBER(1)
);
