-- Conversions of receivable titles into new ones (a settlement by conversion), with the
-- settlement type that made them and the client whose titles were converted.
CREATE TABLE ZORVA_FIN.CONVERSAO_TITULO_RECEBER (
    SEQUENCIAL_CONVERSAO  NUMBER(10) NOT NULL PRIMARY KEY,
    DATA                  DATE,
    CODIGO_TIPO_BAIXA     NUMBER(10),
    -- "B" for the conversion that made a complementary or substitute title of a boleto.
    ORIGEM                VARCHAR2(1),
    CODIGO_CLIENTE        NUMBER(10)
);
