-- Fiscal operation codes (CFOP). TIPO_NATUREZA "DE" within the state, "FE" to another state,
-- "EI" export or import; OPERACAO "S" outbound, "E" inbound.
CREATE TABLE ZORVA_MAT.NATUREZA_OPERACAO (
    CODIGO_NATUREZA_OPERACAO  NUMBER(4) NOT NULL PRIMARY KEY,
    NOME                      VARCHAR2(100),
    TIPO_NATUREZA             VARCHAR2(2),
    OPERACAO                  VARCHAR2(1)
);
