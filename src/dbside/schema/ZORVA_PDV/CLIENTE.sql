-- Customers of the points of sale. TIPO_PESSOA: 'F' person, 'J' company, 'E' foreign.
CREATE TABLE ZORVA_PDV.CLIENTE (
    ID_CLIENTE                    NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTIDADE                   NUMBER(10),
    RAZAO_SOCIAL                  VARCHAR2(100),
    ENDERECO                      VARCHAR2(100),
    NUMERO                        VARCHAR2(10),
    BAIRRO                        VARCHAR2(60),
    CEP                           VARCHAR2(9),
    CIDADE                        VARCHAR2(60),
    UF                            VARCHAR2(2),
    FONE                          VARCHAR2(20),
    INSCRICAO_ESTADUAL            VARCHAR2(20),
    TIPO_PESSOA                   VARCHAR2(1),
    SUFRAMA                       VARCHAR2(20)
);
