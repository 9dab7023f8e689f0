-- Collection species: TIPO 'AV' cash, 'CH' cheque, 'CA' store credit, 'CO' boleto, 'CT' card ...
CREATE TABLE ZORVA_FIN.ESPECIE_COBRANCA (
    CODIGO_ESPECIE  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO       VARCHAR2(60),
    TIPO            VARCHAR2(2),
    -- The card acquirer whose API settles a card species (ZORVA_FIN.CREDENCIADORA_CARTAO).
    TIPO_INTEGRACAO_API  VARCHAR2(30),
    -- A boleto species ('CO') charges through its bank, with its daily-interest and fine rates.
    CODIGO_BANCO            NUMBER(5),
    PERCENTUAL_MORA_DIARIA  NUMBER(15,4),
    MULTA                   NUMBER(15,4)
);
