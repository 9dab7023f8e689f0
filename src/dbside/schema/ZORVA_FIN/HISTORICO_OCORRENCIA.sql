-- Occurrences of the payable titles, with their complement.
CREATE TABLE ZORVA_FIN.HISTORICO_OCORRENCIA (
    SEQUENCIAL_HISTORICO_OCORRENCIA  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_PAGAR          NUMBER(10),
    CODIGO_OCORRENCIA                NUMBER(10),
    DATA                             DATE,
    COMPLEMENTO_NUMERICO             NUMBER(15,2),
    COMPLEMENTO_DATA                 DATE,
    COMPLEMENTO_TEXTO                VARCHAR2(255),
    USUARIO                          VARCHAR2(30)
);
