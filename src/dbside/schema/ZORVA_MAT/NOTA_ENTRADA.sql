-- Entry notes (purchases) of a supplier entity (CODIGO_FORNECEDOR is its ID_ENTIDADE), with the
-- model, state and date of the supplier's note, the access key of the NF-e they came with, the NF-e of ours
-- that entered them (ID_NOTA_FISCAL), their state ('F' closed) and the note they complement.
CREATE TABLE ZORVA_MAT.NOTA_ENTRADA (
    SEQUENCIAL_NOTA_ENTRADA  NUMBER(10) NOT NULL PRIMARY KEY,
    NOTA_ENTRADA             NUMBER(10),
    SERIE                    VARCHAR2(3),
    CODIGO_FORNECEDOR        NUMBER(10),
    CHAVE_ACESSO_NFE         VARCHAR2(44),
    ID_NOTA_FISCAL           NUMBER(10),
    SITUACAO                 VARCHAR2(1),
    NOTA_COMPLEMENTO         NUMBER(10),
    SERIE_COMPLEMENTO        VARCHAR2(3),
    MODELO                   VARCHAR2(2),
    UF                       VARCHAR2(2),
    DATA_EMISSAO             DATE,
    OBSERVACOES_ADICIONAIS   VARCHAR2(4000),
    CODIGO_EMPRESA           NUMBER(4),
    USUARIO_CRIACAO          VARCHAR2(30),
    -- The entry note's category.
    SEQUENCIAL_CATEGORIA_ENTRADA  NUMBER(10),
    -- The freight letter the note was made for.
    SEQUENCIAL_CARTA_FRETE   NUMBER(10),
    -- A return: 'C' gives the customer a credit voucher, VOUCHER_UTILIZADO 1 once it was spent.
    OPCAO_DEVOLUCAO          VARCHAR2(1),
    VOUCHER_UTILIZADO        NUMBER(1),
    -- When the goods came in.
    DATA_ENTRADA  DATE,
    -- The note's total, and when it was entered.
    VALOR_TOTAL              NUMBER(15,2),
    ESPECIE                  VARCHAR2(5),
    -- "M": the invoice was entered in the materials module.
    ORIGEM                   VARCHAR2(1)
);
