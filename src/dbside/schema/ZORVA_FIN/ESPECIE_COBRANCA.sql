-- Collection species: TIPO 'AV' cash, 'CH' cheque, 'CA' store credit, 'CO' boleto, 'CT' card ...
CREATE TABLE ZORVA_FIN.ESPECIE_COBRANCA (
    CODIGO_ESPECIE  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO       VARCHAR2(60),
    TIPO            VARCHAR2(2)
);
