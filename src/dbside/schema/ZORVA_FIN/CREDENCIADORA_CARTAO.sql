-- Card acquirers, known by the API integration that names them.
CREATE TABLE ZORVA_FIN.CREDENCIADORA_CARTAO (
    TIPO_INTEGRACAO_API  VARCHAR2(30) NOT NULL PRIMARY KEY,
    NOME                 VARCHAR2(60),
    CNPJ                 VARCHAR2(14)
);
