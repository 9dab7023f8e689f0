-- Species of bank movements; TIPO 'C' credit, 'D' debit.
CREATE TABLE ZORVA_FIN.ESPECIE_MOVIMENTO (
    CODIGO_ESPECIE_MOVIMENTO  VARCHAR2(5) NOT NULL PRIMARY KEY,
    DESCRICAO                 VARCHAR2(60),
    TIPO                      VARCHAR2(1)
);
